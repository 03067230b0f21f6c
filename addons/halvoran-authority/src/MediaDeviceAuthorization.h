#pragma once

#include <string>

#include "addons/halvoran-authority/src/AuthStatus.h"
#include "libs/halvoran-video/src/IVideoDeviceEngine.h"
#include "platform/audio/include/IAudioDeviceManager.h"

namespace HALVORAN_AUTHORITY {

// The two libraries give "denied" and "restricted" opposite numbers. A number that neither has is unknown.
AuthStatus convertMediaAuthorizedStatus(HALVORAN_AUDIO::AuthorizationStatus status);
AuthStatus convertMediaAuthorizedStatus(HALVORAN_VIDEO::AuthorizationStatus status);

/// Asks the device libraries what the user has allowed. JavaScript thread only.
class MediaDeviceAuthorization {
 public:
  void Init(const std::string& logPath, int level);

  /// Both are unknown before `Init`, and when the library cannot tell.
  AuthStatus GetMicrophoneAuthorizationStatus() const;
  AuthStatus GetCameraAuthorizationStatus() const;

 private:
  HALVORAN_AUDIO::AudioDeviceManagerPtr m_audio;
  HALVORAN_VIDEO::IVideoDeviceEngine* m_video = nullptr;  ///< It lives as long as the process.
};

}  // namespace HALVORAN_AUTHORITY
