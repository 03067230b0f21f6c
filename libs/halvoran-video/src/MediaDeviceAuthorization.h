#pragma once

#include <mutex>
#include <thread>

#include "libs/halvoran-video/src/Components.h"

namespace HALVORAN_VIDEO {

/// The user is authorised if they may open the cameras, and denied if not. Nobody is ever prompted.
class MediaDeviceAuthorization final : public IMediaDeviceAuthorization {
 public:
  AuthorizationStatus CameraAuthorizedStatus() const override;
  StatusCode RequestCameraAccessPermission(void (*callback)(const AuthorizationStatus&)) override;

 private:
  std::mutex m_mutex;  ///< Guards `m_request`.
  std::jthread m_request;
};

}  // namespace HALVORAN_VIDEO
