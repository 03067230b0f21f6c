#include "libs/halvoran-video/src/MediaDeviceAuthorization.h"

#include "libs/halvoran-video/src/Log.h"
#include "platform/camera/include/Cameras.h"

namespace HALVORAN_VIDEO {

AuthorizationStatus MediaDeviceAuthorization::CameraAuthorizedStatus() const {
  const auto scope = kLog.Scope();
  return platform::camera::IsCameraAccessAllowed() ? AuthorizationStatus::AUTHORIZED
                                                   : AuthorizationStatus::DENIED;
}

StatusCode MediaDeviceAuthorization::RequestCameraAccessPermission(
    void (*callback)(const AuthorizationStatus&)) {
  const auto scope = kLog.Scope();
  if (!callback) kLog.Warning("{} callback is null", "RequestCameraAccessPermission");

  // Each request joins the one before it, so the caller never waits and a callback may ask again.
  const std::scoped_lock lock(m_mutex);
  m_request = std::jthread([this, callback, previous = std::move(m_request)] {
    const AuthorizationStatus status = CameraAuthorizedStatus();
    if (callback) callback(status);
  });
  return StatusCode::SUCCESS;
}

}  // namespace HALVORAN_VIDEO
