/*
 * Guards the module's public operations and passes them on to the implementation object. Each
 * operation first requires the main thread, and those that need the implementation then check that
 * it exists. Initialize creates that object and Uninitialize destroys it, so m_impl alone tells
 * whether the module is ready. Settings given while it is empty are dropped, not kept for a later
 * Initialize.
 */
#include "libs/halvoran-screencapture/src/ScreenCapture.h"

#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/ScreenCaptureImpl.h"
#include "platform/desktop/include/Images.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_SCREENCAPTURE {

// Constructor and destructor are defined here because the header only declares ScreenCaptureImpl,
// and the unique_ptr needs the complete type to delete it.
ScreenCapture::ScreenCapture() = default;
ScreenCapture::~ScreenCapture() = default;

bool ScreenCapture::Initialize(const char* logDir, int logVersion) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("bool ScreenCapture::Initialize(const char *, const int)");
  // A repeated call succeeds without looking at its arguments, so even a null logDir answers true
  // here.
  if (m_impl) return true;
  // A refusal leaves m_impl empty, so a later call with a directory can still succeed.
  if (!logDir) return false;
  // The log is created before the implementation, whose constructor already opens a log scope.
  kLog.Create(logVersion, logDir);
  m_impl = std::make_unique<ScreenCaptureImpl>();
  return true;
}

void ScreenCapture::Uninitialize() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void ScreenCapture::Uninitialize()");
  // Destroying the implementation also stops a running share. Without one this does nothing, so it
  // may be called twice.
  m_impl.reset();
}

bool ScreenCapture::canRecordScreen() {
  platform::main_queue::RequireMainThread();
  // Whether the displays can be pictured at all, found out by trying: the check that the authority addon
  // answers from, too.
  return platform::desktop::CanCaptureDisplays();
}

void ScreenCapture::Tick() {
  platform::main_queue::RequireMainThread();
  // A task that runs in here may end the share, so IsSharing can answer differently afterwards.
  if (m_impl) m_impl->Tick();
}

void ScreenCapture::GetDesktopList(std::vector<DesktopInfo>& list) {
  platform::main_queue::RequireMainThread();
  // Before Initialize the caller's list stays as it was; it is not emptied.
  if (m_impl) m_impl->GetDesktopList(list);
}

void ScreenCapture::GetWindowList(std::vector<WindowInfo>& list) {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->GetWindowList(list);
}

bool ScreenCapture::ShareDesktop(int displayId, ShareListener* listener) {
  platform::main_queue::RequireMainThread();
  // The && answers false without a call when there is no implementation, and the listener then
  // hears nothing.
  return m_impl && m_impl->ShareDesktop(displayId, listener);
}

bool ScreenCapture::ShareWindow(int windowId, ShareListener* listener) {
  platform::main_queue::RequireMainThread();
  return m_impl && m_impl->ShareWindow(windowId, listener);
}

bool ScreenCapture::ShareRect() {
  platform::main_queue::RequireMainThread();
  return m_impl && m_impl->ShareRect();
}

void ScreenCapture::SharePause() {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->SharePause();
}

void ScreenCapture::ShareResume() {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->ShareResume();
}

void ScreenCapture::ShareStop() {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->ShareStop();
}

bool ScreenCapture::IsSharing() const {
  platform::main_queue::RequireMainThread();
  return m_impl && m_impl->IsSharing();
}

int ScreenCapture::GetCurrentCaptureFPS() {
  platform::main_queue::RequireMainThread();
  // 0 can only mean that there is no implementation, since the implementation starts at 5 and
  // refuses rates below 1.
  return m_impl ? m_impl->GetCurrentCaptureFPS() : 0;
}

void ScreenCapture::SetCaptureFPS(int fps) {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->SetCaptureFPS(fps);
}

void ScreenCapture::SetCaptureFrameResolutionLimit(const ScreenFrameResolutionLimit& limit) {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->SetCaptureFrameResolutionLimit(limit);
}

void ScreenCapture::ShowCursor(bool show) {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->ShowCursor(show);
}

std::string ScreenCapture::GetDesktopThumbnail(int displayId, int width, int height) {
  platform::main_queue::RequireMainThread();
  return m_impl ? m_impl->GetDesktopThumbnail(displayId, width, height) : "";
}

void ScreenCapture::GetDesktopThumbnailAll(int width, int height, Thumbnails& thumbnails) {
  platform::main_queue::RequireMainThread();
  // With an implementation the map's former content is replaced; without one it is left alone.
  if (m_impl) m_impl->GetDesktopThumbnailAll(width, height, thumbnails);
}

void ScreenCapture::GetDesktopThumbnailAllAsync(int width, int height, ThumbnailsCallback callback) {
  platform::main_queue::RequireMainThread();
  // Without an implementation the callback is dropped and never runs, so a caller must not wait
  // for it before Initialize.
  if (m_impl) m_impl->GetDesktopThumbnailAllAsync(width, height, std::move(callback));
}

std::string ScreenCapture::GetWindowThumbnail(int windowId, int width, int height) {
  platform::main_queue::RequireMainThread();
  return m_impl ? m_impl->GetWindowThumbnail(windowId, width, height) : "";
}

void ScreenCapture::GetWindowThumbnailAll(int width, int height, Thumbnails& thumbnails) {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->GetWindowThumbnailAll(width, height, thumbnails);
}

void ScreenCapture::GetWindowThumbnailAllAsync(int width, int height, ThumbnailsCallback callback) {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->GetWindowThumbnailAllAsync(width, height, std::move(callback));
}

std::string ScreenCapture::GetWindowIcon(int windowId) {
  platform::main_queue::RequireMainThread();
  return m_impl ? m_impl->GetWindowIcon(windowId) : "";
}

void ScreenCapture::AddIgnoreWindow(const IgnoredWindow& rule) {
  platform::main_queue::RequireMainThread();
  // The rules are held by the IgnoreWindowManager instance and not by m_impl, so destroying the
  // implementation does not by itself take them away.
  if (m_impl) m_impl->AddIgnoreWindow(rule);
}

void ScreenCapture::RemoveIgnoreWindow(const IgnoredWindow& rule) {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->RemoveIgnoreWindow(rule);
}

void ScreenCapture::ClearIgnoreWindow() {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->ClearIgnoreWindow();
}

void ScreenCapture::SetIgnoreWindow(const std::vector<IgnoredWindow>& rules) {
  platform::main_queue::RequireMainThread();
  if (m_impl) m_impl->SetIgnoreWindow(rules);
}

}  // namespace HALVORAN_SCREENCAPTURE
