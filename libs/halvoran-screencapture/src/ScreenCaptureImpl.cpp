/*
 * Carries out the module's operations and stands between the running share and the caller's
 * listener. Starting a share creates it, hands it the stored rate and limit, and keeps it in
 * m_share once its capture thread runs; ShareStop joins that thread and destroys it. Events from
 * the share arrive in the On methods and are passed to m_listener. When the shared thing has gone,
 * the share is ended by a task that Tick runs on the main thread. The lists last fetched are
 * remembered, since the thumbnail operations for all entries work from them.
 */
#include "libs/halvoran-screencapture/src/ScreenCaptureImpl.h"

#include <thread>

#include "libs/halvoran-screencapture/src/ApplicationShare.h"
#include "libs/halvoran-screencapture/src/DesktopShare.h"
#include "libs/halvoran-screencapture/src/DesktopUtils.h"
#include "libs/halvoran-screencapture/src/IgnoreWindowManager.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/TaskQueue.h"
#include "libs/halvoran-screencapture/src/WindowUtils.h"
#include "platform/base/include/ThreadName.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

// The two overloads let ThumbnailsOf serve both lists: the type of the entry picks the source of
// the picture.
std::string ThumbnailOf(const ScreenCapture::DesktopInfo& display, Size size) {
  return DesktopUtils::GetDesktopThumbnail(display.handle, size.width, size.height);
}

std::string ThumbnailOf(const ScreenCapture::WindowInfo& window, Size size) {
  return WindowUtils::GetWindowThumbnail(window.handle, size.width, size.height);
}

// The pictures are taken one after another on the calling thread, so the time grows with the list.
// An empty list gives an empty map, and of two entries with the same id the later one stays.
ScreenCapture::Thumbnails ThumbnailsOf(const auto& list, Size size) {
  ScreenCapture::Thumbnails thumbnails;
  for (const auto& entry : list) thumbnails[entry.id] = ThumbnailOf(entry, size);
  return thumbnails;
}

/// The thread has its own copy of all that it needs, so nobody has to wait for it.
void DeliverThumbnails(const auto& list, Size size, ScreenCapture::ThumbnailsCallback callback) {
  // The list is captured by value, so a later GetDesktopList or GetWindowList does not disturb the
  // thread. It is detached and may outlive the ScreenCaptureImpl, so whatever the callback uses
  // must live until it has run.
  std::thread([list, size, callback = std::move(callback)] {
    platform::SetThreadName("thumbnails");
    callback(ThumbnailsOf(list, size));
  }).detach();
}

}  // namespace

ScreenCaptureImpl::ScreenCaptureImpl() { const auto scope = kLog.Scope(); }

ScreenCaptureImpl::~ScreenCaptureImpl() {
  const auto scope = kLog.Scope();
  // The share reports to this object from its capture thread, so it has to be stopped while the
  // members are still there. Without a share this only logs a warning.
  ShareStop();
}

void ScreenCaptureImpl::Tick() { TaskQueue::GetInstance().RunTask(); }

void ScreenCaptureImpl::GetDesktopList(std::vector<ScreenCapture::DesktopInfo>& list) {
  const auto scope = kLog.Scope();
  DesktopUtils::GetDesktopList(list, false);
  // Kept for the thumbnail operations that cover all displays, which until the first listing find
  // nothing here.
  m_desktops = list;
  kLog.Info("desktops number:{}", list.size());
}

void ScreenCaptureImpl::GetWindowList(std::vector<ScreenCapture::WindowInfo>& list) {
  const auto scope = kLog.Scope();
  // The filter drops windows that match an ignore rule, so m_windows and the thumbnails made from
  // it leave them out too.
  WindowUtils::GetWindowList(list, [](const WindowDescription& window) {
    return IgnoreWindowManager::GetInstance().IsWindowIgnoredWhenGetWindowList(window);
  });
  m_windows = list;
  kLog.Info("windows number:{}", list.size());
}

bool ScreenCaptureImpl::ShareDesktop(int displayId, ShareListener* listener) {
  const auto scope = kLog.Scope("bool ScreenCaptureImpl::ShareDesktop(int, ScreenCapture::ShareListener *)");
  kLog.Info("ShareDesktop id:{}", displayId);
  // Checked before the share is created, so that a refused call changes neither m_listener nor the
  // running share.
  if (!canStartShare()) return false;
  kLog.Info("ShareDesktop displayId:{}", displayId);
  return startShare(ScreenShare::Create<DesktopShare>(displayId), listener);
}

bool ScreenCaptureImpl::ShareWindow(int windowId, ShareListener* listener) {
  const auto scope = kLog.Scope();
  kLog.Info("ShareWindow id:{}", windowId);
  if (!canStartShare()) return false;
  kLog.Info("ShareWindow windowId:{}", windowId);
  return startShare(ScreenShare::Create<ApplicationShare>(windowId), listener);
}

bool ScreenCaptureImpl::canStartShare() const {
  if (m_share) kLog.Error("share fail, was sharing");
  return !m_share;
}

// Expects that canStartShare has just answered true, because it overwrites m_listener without a
// lock. The listener may be null, in which case the events are dropped.
bool ScreenCaptureImpl::startShare(std::unique_ptr<ScreenShare> share, ShareListener* listener) {
  m_listener = listener;
  // Rate and limit go in before Start, so that the capture thread works with them from its first
  // turn.
  share->SetFPS(m_fps);
  share->SetCaptureFrameResolutionLimit(m_resolutionLimit);
  // The capture thread may report as soon as this succeeds, which is why m_listener is set above.
  // On failure the share is destroyed on return and m_share stays empty, so another attempt is
  // possible.
  if (!share->Start(this)) {
    kLog.Error("share start fail");
    return false;
  }
  m_share = std::move(share);
  // Told after m_share is set, so a listener that asks IsSharing from here gets true.
  if (m_listener) m_listener->OnStart();
  return true;
}

bool ScreenCaptureImpl::ShareRect() {
  const auto scope = kLog.Scope();
  return false;
}

void ScreenCaptureImpl::SharePause() {
  const auto scope = kLog.Scope();
  if (!m_share) return kLog.Warning("was not shared");
  m_share->Pause();
  // Reported from here on the main thread, since the share's own Pause tells its listener nothing.
  // The cause sets it apart from the pauses that come in through OnPause.
  if (m_listener) m_listener->OnPause(kPausedByCaller);
}

void ScreenCaptureImpl::ShareResume() {
  const auto scope = kLog.Scope();
  if (!m_share) return kLog.Warning("was not shared");
  m_share->Resume();
  if (m_listener) m_listener->OnResume();
}

void ScreenCaptureImpl::ShareStop() {
  const auto scope = kLog.Scope("void ScreenCaptureImpl::ShareStop()");
  if (!m_share) return kLog.Warning("was not shared");
  // Stop returns only after the capture thread has been joined, so the share can then be
  // destroyed. A second call, such as one the caller makes after a queued stop has run, finds no
  // share and returns.
  m_share->Stop();
  m_share.reset();
}

int ScreenCaptureImpl::GetCurrentCaptureFPS() const {
  const auto scope = kLog.Scope();
  return m_fps;
}

void ScreenCaptureImpl::SetCaptureFPS(int fps) {
  const auto scope = kLog.Scope();
  kLog.Info("set capture fps:{}", fps);
  // The share divides 1000 by the rate, so 0 must never get through. A refused value leaves the
  // old rate in force.
  if (fps < 1) return kLog.Warning("set fps fail");
  m_fps = fps;
  if (m_share) m_share->SetFPS(fps);
}

void ScreenCaptureImpl::SetCaptureFrameResolutionLimit(
    const ScreenCapture::ScreenFrameResolutionLimit& limit) {
  const auto scope = kLog.Scope();
  m_resolutionLimit = limit;
  if (m_share) m_share->SetCaptureFrameResolutionLimit(limit);
}

void ScreenCaptureImpl::ShowCursor(bool show) {
  const auto scope = kLog.Scope();
  // Not remembered here, unlike the rate and the limit, so it does not carry over to the next
  // share.
  if (m_share) m_share->ShowCursor(show);
}

std::string ScreenCaptureImpl::GetDesktopThumbnail(int displayId, int width, int height) {
  return DesktopUtils::GetDesktopThumbnail(displayId, width, height);
}

void ScreenCaptureImpl::GetDesktopThumbnailAll(int width, int height, Thumbnails& thumbnails) const {
  thumbnails = ThumbnailsOf(m_desktops, {width, height});
}

void ScreenCaptureImpl::GetDesktopThumbnailAllAsync(int width, int height,
                                                    ScreenCapture::ThumbnailsCallback callback) const {
  // The copy for the thread is made within this call, on the main thread, so m_desktops needs no
  // lock.
  DeliverThumbnails(m_desktops, {width, height}, std::move(callback));
}

std::string ScreenCaptureImpl::GetWindowThumbnail(int windowId, int width, int height) {
  return WindowUtils::GetWindowThumbnail(windowId, width, height);
}

void ScreenCaptureImpl::GetWindowThumbnailAll(int width, int height, Thumbnails& thumbnails) const {
  thumbnails = ThumbnailsOf(m_windows, {width, height});
}

void ScreenCaptureImpl::GetWindowThumbnailAllAsync(int width, int height,
                                                   ScreenCapture::ThumbnailsCallback callback) const {
  DeliverThumbnails(m_windows, {width, height}, std::move(callback));
}

std::string ScreenCaptureImpl::GetWindowIcon(int windowId) { return WindowUtils::GetWindowAppIcon(windowId); }

void ScreenCaptureImpl::AddIgnoreWindow(const ScreenCapture::IgnoredWindow& rule) {
  const auto scope = kLog.Scope();
  IgnoreWindowManager::GetInstance().AddIgnoreWindow(rule);
}

void ScreenCaptureImpl::RemoveIgnoreWindow(const ScreenCapture::IgnoredWindow& rule) {
  const auto scope = kLog.Scope();
  IgnoreWindowManager::GetInstance().RemoveIgnoreWindow(rule);
}

void ScreenCaptureImpl::ClearIgnoreWindow() {
  const auto scope = kLog.Scope();
  IgnoreWindowManager::GetInstance().ClearIgnoreWindow();
}

void ScreenCaptureImpl::SetIgnoreWindow(const std::vector<ScreenCapture::IgnoredWindow>& rules) {
  const auto scope = kLog.Scope();
  IgnoreWindowManager::GetInstance().SetIgnoreWindow(rules);
}

void ScreenCaptureImpl::OnStart() {
  const auto scope = kLog.Scope();
  if (m_listener) m_listener->OnStart();
}

void ScreenCaptureImpl::OnPause(SHARE_PAUSE_CAUSE cause) {
  const auto scope =
      kLog.Scope("virtual void ScreenCaptureImpl::OnPause(ScreenCapture::ShareListener::SHARE_PAUSE_CAUSE)");
  kLog.Info("share pause, cause:{}", int32_t{cause});
  if (m_listener) m_listener->OnPause(cause);
}

void ScreenCaptureImpl::OnResume() {
  const auto scope = kLog.Scope();
  if (m_listener) m_listener->OnResume();
}

// The capture thread cannot stop the share itself, since Stop joins that very thread, so ShareStop
// is queued for the main thread. The task may hold a plain this because the destructor stops the
// share, which cancels the queued tasks.
void ScreenCaptureImpl::OnStop() {
  const auto scope = kLog.Scope();
  if (!m_listener) return;
  // The queue refuses while the caller is stopping the share, and a caller's own stop is not reported.
  if (TaskQueue::GetInstance().AddAsyncTaskToMainThread([this] { ShareStop(); })) m_listener->OnStop();
}

void ScreenCaptureImpl::OnFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data) {
  if (m_listener) m_listener->OnFrame(timestampMs, width, height, data);
}

// Without this override the default would turn the call into OnFrame and lose the changed parts.
// Like OnFrame it opens no log scope, as it runs for each frame.
void ScreenCaptureImpl::OnChangedFrame(uint64_t timestampMs, int32_t width, int32_t height,
                                       const uint8_t* data, std::span<const Rect> changed) {
  if (m_listener) m_listener->OnChangedFrame(timestampMs, width, height, data, changed);
}

}  // namespace HALVORAN_SCREENCAPTURE
