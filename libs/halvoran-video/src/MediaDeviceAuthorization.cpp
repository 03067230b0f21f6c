/*
 * Turns a yes-or-no answer on camera access into a status, and answers permission requests on a
 * worker thread. A request queues its callback under m_mutex and wakes the worker, which takes the
 * callbacks in order.
 */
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

  const std::scoped_lock lock(m_mutex);
  // A null callback is queued as well, and the worker skips it after checking the status.
  m_requests.push(callback);
  if (!m_thread.joinable()) {
    m_thread = std::jthread([this](const std::stop_token& stop) { AnswerRequests(stop); });
  }
  m_requested.notify_one();
  return StatusCode::SUCCESS;
}

void MediaDeviceAuthorization::AnswerRequests(const std::stop_token& stop) {
  std::unique_lock lock(m_mutex);
  // The wait returns the value of the predicate, so after a stop request the loop goes on until
  // the queue is empty.
  while (m_requested.wait(lock, stop, [this] { return !m_requests.empty(); })) {
    const Callback callback = m_requests.front();
    m_requests.pop();
    lock.unlock();  // the callback may ask again
    const AuthorizationStatus status = CameraAuthorizedStatus();
    if (callback) callback(status);
    lock.lock();
  }
}

}  // namespace HALVORAN_VIDEO
