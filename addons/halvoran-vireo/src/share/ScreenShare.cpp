#include "addons/halvoran-vireo/src/share/ScreenShare.h"

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/share/IgnoreRules.h"
#include "addons/halvoran-vireo/src/share/Utils.h"
#include "libs/halvoran-common/src/ProcessTitle.h"
#include "libs/nectra/src/Outbox.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO {
namespace {

// A pause cause passes from the capture module to JavaScript as its number.
using CaptureCause = ScreenCapture::ShareListener::SHARE_PAUSE_CAUSE;
static_assert(static_cast<int32_t>(SharePauseCause::kUser) == CaptureCause::kPausedByCaller);
static_assert(static_cast<int32_t>(SharePauseCause::kOffScreen) == CaptureCause::kWindowOffScreen);
static_assert(static_cast<int32_t>(SharePauseCause::kMoving) == CaptureCause::kWindowMoving);
static_assert(static_cast<int32_t>(SharePauseCause::kOtherDesktop) ==
              CaptureCause::kWindowNotOnActiveDesktop);

template <typename Event>
void EmitThumbnails(const HALVORAN_SCREENCAPTURE::ScreenCapture::Thumbnails& thumbnails) {
  Event().set_thumbnailMap(ThumbnailMap(thumbnails.begin(), thumbnails.end())).Emit();
}

}  // namespace

void ScreenShare::init(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device,
                       VideoFrameCallback onVideoFrame, SystemAudio::AudioFrameCallback onAudioFrame,
                       SystemAudio::MicrophoneQuery microphoneInUse) {
  platform::main_queue::RequireMainThread();
  m_onVideoFrame = std::move(onVideoFrame);
  m_systemAudio =
      std::make_unique<SystemAudio>(std::move(device), std::move(onAudioFrame), std::move(microphoneInUse));
}

void ScreenShare::uninit() {
  platform::main_queue::RequireMainThread();
  m_onVideoFrame = nullptr;
  m_systemAudio.reset();
}

int ScreenShare::ShareDesktop(int desktopId, const std::function<int()>& onPublish, bool enableAudio) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("scShareDesktop");
  kLog.Info("ShareDesktop - desktopId: {} - enableAudio:{}", desktopId, enableAudio);
  if (m_systemAudio) m_systemAudio->OpenForShare();
  RenewLife();
  return Capture().ShareDesktop(desktopId, this) ? Publish(onPublish, enableAudio) : -1;
}

int ScreenShare::ShareWindow(int windowId, const std::function<int()>& onPublish, bool enableAudio) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("scShareWindow");
  kLog.Info("scShareWindow - windowId: {} enableAudio:{}", windowId, enableAudio);
  if (m_systemAudio) m_systemAudio->OpenForShare();
  RenewLife();
  return Capture().ShareWindow(windowId, this) ? Publish(onPublish, enableAudio) : -1;
}

int ScreenShare::Publish(const std::function<int()>& onPublish, bool enableAudio) {
  if (const int refusal = onPublish ? onPublish() : 0; refusal != 0) {
    StopCapture();
    return refusal;
  }
  if (enableAudio && m_systemAudio) m_systemAudio->StartAudioCapturer();
  return 0;
}

void ScreenShare::ShareStop(const std::function<void()>& onUnpublish) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("ShareStop");
  kLog.Info("scShareStop");
  if (m_systemAudio) m_systemAudio->StopAudioCapturer();
  if (onUnpublish) onUnpublish();
  StopCapture();
}

void ScreenShare::RenewLife() {
  // A share that runs keeps its own, and the capture refuses the second.
  if (!Capture().IsSharing()) m_life = std::make_shared<nectra::Lifetime>();
}

void ScreenShare::StopCapture() {
  m_life->End();
  Capture().ShareStop();
}

void ScreenShare::SharePause() {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("SharePause");
  kLog.Info("scSharePause");
  Capture().SharePause();
}

void ScreenShare::ShareResume() {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("ShareResume");
  kLog.Info("scShareResume");
  Capture().ShareResume();
}

bool ScreenShare::IsSharing() {
  platform::main_queue::RequireMainThread();
  return Capture().IsSharing();
}

bool ScreenShare::canRecordScreen() {
  platform::main_queue::RequireMainThread();
  return Capture().canRecordScreen();
}

std::vector<DesktopInfo> ScreenShare::GetDesktopList() {
  platform::main_queue::RequireMainThread();
  std::vector<ScreenCapture::DesktopInfo> desktops;
  Capture().GetDesktopList(desktops);

  std::vector<DesktopInfo> list;
  list.reserve(desktops.size());
  for (const auto& [id, handle, primary, x, y, width, height] : desktops) {
    list.push_back({id, handle, primary, x, y, width, height});
  }
  return list;
}

std::vector<WindowInfo> ScreenShare::GetWindowList() {
  platform::main_queue::RequireMainThread();
  std::vector<ScreenCapture::WindowInfo> windows;
  Capture().GetWindowList(windows);

  std::vector<WindowInfo> list;
  list.reserve(windows.size());
  for (const auto& [id, pid, handle, application, title, x, y, width, height] : windows) {
    list.push_back({id, pid, handle, wstring_to_utf8(application), wstring_to_utf8(title), x, y, width,
                    height, GetWindowIcon(id)});
  }
  return list;
}

std::string ScreenShare::GetDesktopThumbnail(int id, int width, int height) {
  platform::main_queue::RequireMainThread();
  return Capture().GetDesktopThumbnail(id, width, height);
}

std::string ScreenShare::GetWindowThumbnail(int id, int width, int height) {
  platform::main_queue::RequireMainThread();
  return Capture().GetWindowThumbnail(id, width, height);
}

std::string ScreenShare::GetWindowIcon(int id) {
  platform::main_queue::RequireMainThread();
  return Capture().GetWindowIcon(id);
}

int ScreenShare::GetDesktopThumbnailAllAsync(int width, int height) {
  platform::main_queue::RequireMainThread();
  Capture().GetDesktopThumbnailAllAsync(width, height, EmitThumbnails<Callback_desktopThumbnail>);
  return 0;
}

int ScreenShare::GetWindowThumbnailAllAsync(int width, int height) {
  platform::main_queue::RequireMainThread();
  Capture().GetWindowThumbnailAllAsync(width, height, EmitThumbnails<Callback_windowThumbnail>);
  return 0;
}

int ScreenShare::GetCaptureFps() {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("GetCaptureFps");
  const auto scope = kLog.Scope();
  return Capture().GetCurrentCaptureFPS();
}

void ScreenShare::SetCaptureFps(int fps) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("SetCaptureFps");
  const auto scope = kLog.Scope();
  Capture().SetCaptureFPS(fps);
}

void ScreenShare::SetCaptureFrameResolutionLimit(const CaptureFrameResolutionLimit& limit) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("SetCaptureFrameResolutionLimit");
  const auto scope = kLog.Scope();
  if (limit.maxResolutionWidth < 0 || limit.maxResolutionHeight < 0) return;
  Capture().SetCaptureFrameResolutionLimit({.maxWidth = static_cast<uint64_t>(limit.maxResolutionWidth),
                                            .maxHeight = static_cast<uint64_t>(limit.maxResolutionHeight)});
}

void ScreenShare::ShowCursor(bool show) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("ShowCursor");
  const auto scope = kLog.Scope();
  kLog.Debug("show cursor:{}", show);
  Capture().ShowCursor(show);
}

void addOrRemoveIgnoreWindow(const ShareIgnoredWindow& window, bool add) {
  for (const auto& rule : IgnoreRulesFor(window)) {
    if (add) {
      Capture().AddIgnoreWindow(rule);
    } else {
      Capture().RemoveIgnoreWindow(rule);
    }
  }
}

void ScreenShare::AddIgnoreWindow(const ShareIgnoredWindow& window) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("AddIgnoreWindow");
  const auto scope = kLog.Scope();
  addOrRemoveIgnoreWindow(window, /*add=*/true);
}

void ScreenShare::RemoveIgnoreWindow(const ShareIgnoredWindow& window) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("RemoveIgnoreWindow");
  const auto scope = kLog.Scope();
  addOrRemoveIgnoreWindow(window, /*add=*/false);
}

void ScreenShare::ClearIgnoreWindow() {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("ClearIgnoreWindow");
  const auto scope = kLog.Scope();
  Capture().ClearIgnoreWindow();
}

int ScreenShare::setProcessTitle(const std::string& title) {
  platform::main_queue::RequireMainThread();
  return HALVORAN_COMMON::set_process_title(title.c_str());
}

std::string ScreenShare::getProcessTitle() {
  platform::main_queue::RequireMainThread();
  return HALVORAN_COMMON::process_title();
}

void ScreenShare::OnStart() {
  const auto scope = kLog.Scope();
  EmitStatus(ShareStatus::kStarted);
}

void ScreenShare::OnPause(SHARE_PAUSE_CAUSE cause) {
  kLog.Info("ScreenShare::OnPause {}", static_cast<int>(cause));
  EmitStatus(ShareStatus::kPaused, static_cast<SharePauseCause>(cause));
}

void ScreenShare::OnResume() { EmitStatus(ShareStatus::kResumed); }

void ScreenShare::OnStop() {
  const auto scope = kLog.Scope();
  if (m_systemAudio) m_systemAudio->StopAudioCapturer();
  EmitStatus(ShareStatus::kStopped);
}

void ScreenShare::EmitStatus(ShareStatus status, SharePauseCause cause) const {
  auto event = std::make_unique<Callback_screenCaptureStatus>();
  event->set_status(status).set_pauseCause(cause);
  // A share reports its end at every tick until the main thread has stopped it: the first report ends it.
  event->BindTo(m_life, /*endsLife=*/status == ShareStatus::kStopped);
  nectra::Emit(std::move(event));
}

void ScreenShare::OnFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data) {
  if (!m_onVideoFrame) return;
  m_frame.TranslateARGB(width, height, data);
  m_onVideoFrame(timestampMs, m_frame, /*isUnchanged=*/false);
}

void ScreenShare::OnChangedFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data,
                                 std::span<const platform::Rect> changed) {
  if (!m_onVideoFrame) return;
  const platform::Size before{m_frame.GetWidth(), m_frame.GetHeight()};
  m_frame.TranslateARGB(width, height, data, changed);
  const bool isUnchanged =
      changed.empty() && before == platform::Size{m_frame.GetWidth(), m_frame.GetHeight()};
  m_onVideoFrame(timestampMs, m_frame, isUnchanged);
}

}  // namespace HALVORAN_VIREO
