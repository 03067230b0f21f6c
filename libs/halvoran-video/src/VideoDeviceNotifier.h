#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "libs/halvoran-video/src/Components.h"
#include "platform/camera/include/Cameras.h"

namespace HALVORAN_VIDEO {

/// A failure to listen is only logged, and the next binding tries again.
class VideoDeviceNotifier final : public IVideoDeviceNotifier {
 public:
  StatusCode BindVideoDeviceListener(VideoDeviceListener* listener) override;

 private:
  void startListen();
  void NotifyVideoDevicesChange();

  std::atomic<VideoDeviceListener*> m_listener = nullptr;
  std::mutex m_mutex;  ///< Guards `m_watch`.
  std::unique_ptr<platform::camera::CameraWatch> m_watch;
};

}  // namespace HALVORAN_VIDEO
