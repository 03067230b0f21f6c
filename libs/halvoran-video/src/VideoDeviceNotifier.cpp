#include "libs/halvoran-video/src/VideoDeviceNotifier.h"

#include "libs/halvoran-video/src/Log.h"

namespace HALVORAN_VIDEO {

StatusCode VideoDeviceNotifier::BindVideoDeviceListener(VideoDeviceListener* listener) {
  m_listener = listener;
  startListen();
  return StatusCode::SUCCESS;
}

void VideoDeviceNotifier::startListen() {
  const std::scoped_lock lock(m_mutex);
  if (m_watch) return;
  m_watch = platform::camera::WatchCameras([this] { NotifyVideoDevicesChange(); });
  if (!m_watch) kLog.Error("startListen listenVideoDevicesChange fail, code:{}", -1);
}

void VideoDeviceNotifier::NotifyVideoDevicesChange() {
  if (VideoDeviceListener* listener = m_listener) listener->OnDevicesChanged();
}

}  // namespace HALVORAN_VIDEO
