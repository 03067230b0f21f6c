#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "addons/halvoran-remotewindowmanager/src/WindowManager.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-common/src/Truncate.h"
#include "libs/nectra/src/CallbackScheduler.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"
#include "platform/desktop/include/EventPump.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

using HALVORAN_COMMON::TruncateToInt32;

/// Short enough for whatever follows a dragged window to keep up with it.
constexpr uint64_t kEventIntervalMs = 15;

WindowManager& Manager() { return *HALVORAN_COMMON::Singleton<WindowManager>::GetInstance(); }

int init(const std::string& logDir, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  kLog.Create(logVersion, logDir, "REMOTEWINDOWMANAGER");
  const auto scope = kLog.Scope();
  nectra::NectraLogger::GetInstance()->LogInfoSync({{"moduleName", "windowmanager"}, {"apiName", "init"}});

  auto* const scheduler = nectra::CallbackScheduler::GetInstance();
  scheduler->SetTimerRepeat(kEventIntervalMs);
  [[maybe_unused]] static const int pump = scheduler->AddLoopListener(platform::desktop::PumpEvents);
  return 0;
}

int registerMouseTrackingObserver(int64_t winId, int64_t note) {
  const auto scope = kLog.Scope();
  Manager().RegisterMouseTrackingObserver(winId, note);
  return 0;
}

int unregisterMouseTrackingObserver(int64_t winId) {
  const auto scope = kLog.Scope();
  Manager().RevokeMouseTrackingObserver(winId);
  return 0;
}

int registerWindowEventObserver(int64_t winId, int64_t pid) {
  const auto scope = kLog.Scope();
  Manager().RegisterWindowEventObserver(winId, pid);
  return 0;
}

int unregisterWindowEventObserver(int64_t winId) {
  const auto scope = kLog.Scope();
  Manager().RevokeWindowEventObserver(winId);
  return 0;
}

bool isWindowFullScreen(int64_t winId) {
  const auto scope = kLog.Scope();
  return Manager().IsWindowFullScreen(winId);
}

WindowRect getWindowRect(int64_t winId) { return Manager().GetWindowRect(winId); }

int activeWindow(int64_t winId) {
  const auto scope = kLog.Scope();
  Manager().ActiveWindow(winId);
  return 0;
}

int setIgnoreMouseEvents(int64_t winId, bool ignore) {
  const auto scope = kLog.Scope();
  Manager().SetIgnoreMouseEvents(winId, ignore);
  return 0;
}

int showCursor(bool show) {
  const auto scope = kLog.Scope();
  Manager().ShowCursor(show);
  return 0;
}

int registerDesktopMouseTrackingObserver(int64_t displayId) {
  const auto scope = kLog.Scope();
  Manager().RegisterDesktopMouseTrackingObserver(displayId);
  return 0;
}

int unregisterDesktopMouseTrackingObserver(int64_t displayId) {
  const auto scope = kLog.Scope();
  Manager().RevokeDesktopMouseTrackingObserver(displayId);
  return 0;
}

ErrorCode registerHotKeyObserver(const KeyModifiers& modifiers, double keyCode) {
  const auto scope = kLog.Scope();
  const bool accepted = Manager().registerHotKeyObserver(modifiers, TruncateToInt32(keyCode));
  return accepted ? ErrorCode::kSuccess : ErrorCode::kFailure;
}

int unregisterHotKeyObserver(const KeyModifiers& modifiers, double keyCode) {
  const auto scope = kLog.Scope();
  Manager().unregisterHotKeyObserver(modifiers, TruncateToInt32(keyCode));
  return 0;
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<&registerMouseTrackingObserver>("registerMouseTrackingObserver");
  exports.Add<&unregisterMouseTrackingObserver>("unregisterMouseTrackingObserver");
  exports.Add<&registerWindowEventObserver>("registerWindowEventObserver");
  exports.Add<&unregisterWindowEventObserver>("unregisterWindowEventObserver");
  exports.Add<&isWindowFullScreen>("isWindowFullScreen");
  exports.Add<&getWindowRect>("getWindowRect");
  exports.Add<&activeWindow>("activeWindow");
  exports.Add<&setIgnoreMouseEvents>("setIgnoreMouseEvents");
  exports.Add<&showCursor>("showCursor");
  exports.Add<&registerDesktopMouseTrackingObserver>("registerDesktopMouseTrackingObserver");
  exports.Add<&unregisterDesktopMouseTrackingObserver>("unregisterDesktopMouseTrackingObserver");
  exports.Add<&registerHotKeyObserver>("registerHotKeyObserver");
  exports.Add<&unregisterHotKeyObserver>("unregisterHotKeyObserver");
}

}  // namespace
}  // namespace HALVORAN_REMOTEWINDOWMANAGER

NECTRA_MODULE(HALVORAN_REMOTEWINDOWMANAGER::AddExports)
