#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "addons/halvoran-remotewindowmanager/src/WindowManager.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-common/src/Truncate.h"
#include "libs/nectra/src/CallbackScheduler.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"
#include "platform/desktop/include/EventPump.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

WindowManager& InstanceOf(std::type_identity<WindowManager> /*owner*/) {
  return *HALVORAN_COMMON::Singleton<WindowManager>::GetInstance();
}

namespace {

using HALVORAN_COMMON::TruncateToInt32;

/// Short enough for whatever follows a dragged window to keep up with it.
constexpr uint64_t kEventIntervalMs = 15;

/// A call whose entry and exit are logged under `scope`, the text by which the log has always named it.
constexpr nectra::Call Logged(const char* scope) { return {.log = &kLog, .scope = scope}; }

int Zero() { return 0; }

int init(const std::string& logDir, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  kLog.Create(logVersion, logDir, "REMOTEWINDOWMANAGER");
  const auto scope = kLog.Scope();
  nectra::NectraLogger::GetInstance()->LogInfoSync({{"moduleName", "windowmanager"}, {"apiName", "init"}});

  auto* const scheduler = nectra::CallbackScheduler::GetInstance();
  scheduler->SetTimerRepeat(kEventIntervalMs);
  [[maybe_unused]] static const int pump = scheduler->AddLoopListener(platform::desktop::PumpEvents);
  return 0;
}

// The hot keys clamp their key code into range: taken as an integer, one far out of range would wrap round
// onto a real key.
ErrorCode registerHotKeyObserver(const KeyModifiers& modifiers, double keyCode) {
  const bool accepted = InstanceOf(std::type_identity<WindowManager>())
                            .registerHotKeyObserver(modifiers, TruncateToInt32(keyCode));
  return accepted ? ErrorCode::kSuccess : ErrorCode::kFailure;
}

void unregisterHotKeyObserver(const KeyModifiers& modifiers, double keyCode) {
  InstanceOf(std::type_identity<WindowManager>())
      .unregisterHotKeyObserver(modifiers, TruncateToInt32(keyCode));
}

// clang-format off
void AddExports(nectra::Exports& exports) {
  using Manager = WindowManager;
  // init logs its own entry and exit, since its log only exists once it has run.
  exports.Add<&init>("init");
  exports.Add<&Manager::RegisterMouseTrackingObserver, &Zero>("registerMouseTrackingObserver", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::registerMouseTrackingObserver(int64_t, int64_t)"));
  exports.Add<&Manager::RevokeMouseTrackingObserver, &Zero>("unregisterMouseTrackingObserver", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::unregisterMouseTrackingObserver(int64_t)"));
  exports.Add<&Manager::RegisterWindowEventObserver, &Zero>("registerWindowEventObserver", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::registerWindowEventObserver(int64_t, int64_t)"));
  exports.Add<&Manager::RevokeWindowEventObserver, &Zero>("unregisterWindowEventObserver", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::unregisterWindowEventObserver(int64_t)"));
  exports.Add<&Manager::IsWindowFullScreen>("isWindowFullScreen", {},
      Logged("bool HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::isWindowFullScreen(int64_t)"));
  exports.Add<&Manager::GetWindowRect>("getWindowRect");
  exports.Add<&Manager::ActiveWindow, &Zero>("activeWindow", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::activeWindow(int64_t)"));
  exports.Add<&Manager::SetIgnoreMouseEvents, &Zero>("setIgnoreMouseEvents", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::setIgnoreMouseEvents(int64_t, bool)"));
  exports.Add<&Manager::ShowCursor, &Zero>("showCursor", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::showCursor(bool)"));
  exports.Add<&Manager::RegisterDesktopMouseTrackingObserver, &Zero>("registerDesktopMouseTrackingObserver", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::registerDesktopMouseTrackingObserver(int64_t)"));
  exports.Add<&Manager::RevokeDesktopMouseTrackingObserver, &Zero>("unregisterDesktopMouseTrackingObserver", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::unregisterDesktopMouseTrackingObserver(int64_t)"));
  exports.Add<&registerHotKeyObserver>("registerHotKeyObserver", {},
      Logged("HALVORAN_REMOTEWINDOWMANAGER::ErrorCode HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::registerHotKeyObserver(const HALVORAN_REMOTEWINDOWMANAGER::KeyModifiers&, double)"));
  exports.Add<&unregisterHotKeyObserver, &Zero>("unregisterHotKeyObserver", {},
      Logged("int HALVORAN_REMOTEWINDOWMANAGER::{anonymous}::unregisterHotKeyObserver(const HALVORAN_REMOTEWINDOWMANAGER::KeyModifiers&, double)"));
}
// clang-format on

}  // namespace
}  // namespace HALVORAN_REMOTEWINDOWMANAGER

NECTRA_MODULE(HALVORAN_REMOTEWINDOWMANAGER::AddExports, HALVORAN_REMOTEWINDOWMANAGER::kLog)
