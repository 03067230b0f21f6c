#include "addons/halvoran-authority/src/MediaDeviceAuthorization.h"

#include "addons/halvoran-authority/src/Log.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_AUTHORITY {

AuthStatus convertMediaAuthorizedStatus(HALVORAN_AUDIO::AuthorizationStatus status) {
  using Status = HALVORAN_AUDIO::AuthorizationStatus;
  if (status == Status::kNotDetermined) return AuthStatus::kNotDetermined;
  if (status == Status::kAuthorized) return AuthStatus::kGranted;
  if (status == Status::kDenied) return AuthStatus::kDenied;
  return status == Status::kRestricted ? AuthStatus::kRestricted : AuthStatus::kUnknown;
}

AuthStatus convertMediaAuthorizedStatus(HALVORAN_VIDEO::AuthorizationStatus status) {
  using Status = HALVORAN_VIDEO::AuthorizationStatus;
  if (status == Status::NOT_DETERMINED) return AuthStatus::kNotDetermined;
  if (status == Status::AUTHORIZED) return AuthStatus::kGranted;
  if (status == Status::DENIED) return AuthStatus::kDenied;
  return status == Status::RESTRICTED ? AuthStatus::kRestricted : AuthStatus::kUnknown;
}

void MediaDeviceAuthorization::Init(const std::string& logPath, int level) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_audio.reset(HALVORAN_AUDIO::CreateAudioDeviceManager(logPath.c_str(), level));
  m_video = CreateVideoDeviceManager(logPath.c_str(), level);
}

AuthStatus MediaDeviceAuthorization::GetMicrophoneAuthorizationStatus() const {
  platform::main_queue::RequireMainThread();
  if (!m_audio) return AuthStatus::kUnknown;
  HALVORAN_AUDIO::AuthorizationStatus answer{};
  if (m_audio->RecordingAuthorizedStatus(&answer) != HALVORAN_AUDIO::kAudioSuccess) {
    kLog.Error("RecordingAuthorizedStatus fail");
    return AuthStatus::kUnknown;
  }
  const AuthStatus status = convertMediaAuthorizedStatus(answer);
  kLog.Info("MicrophoneAuthorizationStatus:{}", TextOf(status));
  return status;
}

AuthStatus MediaDeviceAuthorization::GetCameraAuthorizationStatus() const {
  platform::main_queue::RequireMainThread();
  if (!m_video) return AuthStatus::kUnknown;
  HALVORAN_VIDEO::AuthorizationStatus answer{};
  if (m_video->CameraAuthorizedStatus(answer) != HALVORAN_VIDEO::StatusCode::SUCCESS) {
    kLog.Error("CameraAuthorizedStatus fail");
    return AuthStatus::kUnknown;
  }
  const AuthStatus status = convertMediaAuthorizedStatus(answer);
  kLog.Info("CameraAuthorizationStatus:{}", TextOf(status));
  return status;
}

}  // namespace HALVORAN_AUTHORITY
