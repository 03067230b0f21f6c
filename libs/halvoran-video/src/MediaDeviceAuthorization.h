#pragma once

#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>

#include "libs/halvoran-video/src/Components.h"

namespace HALVORAN_VIDEO {

/// The user is authorised if they may open the cameras, and denied if not. Nobody is ever prompted.
class MediaDeviceAuthorization final : public IMediaDeviceAuthorization {
 public:
  AuthorizationStatus CameraAuthorizedStatus() const override;
  StatusCode RequestCameraAccessPermission(void (*callback)(const AuthorizationStatus&)) override;

 private:
  using Callback = void (*)(const AuthorizationStatus&);

  void AnswerRequests(const std::stop_token& stop);

  std::mutex m_mutex;  ///< Guards the members below.
  std::condition_variable_any m_requested;
  std::queue<Callback> m_requests;
  std::jthread m_thread;  ///< Started by the first request. Answers all that wait before it ends.
};

}  // namespace HALVORAN_VIDEO
