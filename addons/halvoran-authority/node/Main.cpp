#include "addons/halvoran-authority/src/Authority.h"
#include "addons/halvoran-authority/src/Log.h"
#include "addons/halvoran-authority/src/MediaDeviceAuthorization.h"
#include "addons/halvoran-authority/src/ScreenRecorder.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_AUTHORITY {

// The log names these functions by their signatures, so they stay out of an unnamed namespace.

static MediaDeviceAuthorization& Devices() {
  return *HALVORAN_COMMON::Singleton<MediaDeviceAuthorization>::GetInstance();
}

static std::string Answer(AuthStatus status) {
  kLog.Info("auth status:{}", TextOf(status));
  return std::string(TextOf(status));
}

static int init(const std::string& logPath, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  kLog.Create(logVersion, logPath);
  Devices().Init(logPath, logVersion);
  return 0;
}

static std::string getScreenRecordAuthorizationStatus() {
  const auto scope = kLog.Scope();
  return Answer(ScreenRecorder::canRecordScreen() ? AuthStatus::kGranted : AuthStatus::kNoPermission);
}

static std::string getMicrophoneAuthorizationStatus() {
  const auto scope = kLog.Scope();
  return Answer(Devices().GetMicrophoneAuthorizationStatus());
}

static std::string getCameraAuthorizationStatus() {
  const auto scope = kLog.Scope();
  return Answer(Devices().GetCameraAuthorizationStatus());
}

static std::string getAccessibilityAuthorizationStatus() {
  const auto scope = kLog.Scope();
  return std::string(TextOf(Authority::getAccessibilityAuthorizationStatus()));
}

static void openAccessibilityAuthorization() {
  const auto scope = kLog.Scope();
  Authority::openAccessibilityAuthorization();
}

static void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<&getScreenRecordAuthorizationStatus>("getScreenRecordAuthorizationStatus");
  exports.Add<&getMicrophoneAuthorizationStatus>("getMicrophoneAuthorizationStatus");
  exports.Add<&getCameraAuthorizationStatus>("getCameraAuthorizationStatus");
  exports.Add<&getAccessibilityAuthorizationStatus>("getAccessibilityAuthorizationStatus");
  exports.Add<&openAccessibilityAuthorization>("openAccessibilityAuthorization");
}

}  // namespace HALVORAN_AUTHORITY

NECTRA_MODULE(HALVORAN_AUTHORITY::AddExports, HALVORAN_AUTHORITY::kLog)
