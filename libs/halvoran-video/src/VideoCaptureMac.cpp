/*
 * Moves pictures from the camera's thread to a timer thread, which converts them to I420 and
 * passes them on. A start connects the camera to the queue and then sets the timer to drain it; a
 * stop ends the timer, then the camera, and then drops what is still queued. The two threads meet
 * in the queue, under m_mutex.
 */
#include "libs/halvoran-video/src/VideoCaptureMac.h"

#include <libyuv/convert.h>

#include "libs/halvoran-log/src/Throttle.h"
#include "libs/halvoran-video/src/Log.h"
#include "libs/halvoran-video/src/VideoDeviceInfo.h"

namespace HALVORAN_VIDEO {
namespace {

constexpr int kDrainPeriodMs = 15;

}  // namespace

// Stops here, while the queue and the mutex that both threads use still exist.
VideoCaptureMac::~VideoCaptureMac() { StopCapture(); }

StatusCode VideoCaptureMac::SetVideoProfile(unsigned width, unsigned height, unsigned fps,
                                            HALVORAN_COMMON::VideoFrameEncodeType) {
  const auto scope = kLog.Scope();
  kLog.Debug("width:{} height:{} fps:{}", width, height, fps);
  // Read by the next start; a capture that already runs keeps the format it was started with.
  m_capability = {width, height, static_cast<int32_t>(fps), kVideoTypeUYVY, false};
  return StatusCode::SUCCESS;
}

StatusCode VideoCaptureMac::StartCapture(const std::string& deviceId, const FrameCallback& onFrame) {
  const auto scope = kLog.Scope();
  if (m_impl) return StatusCode::SUCCESS;
  if (VideoDeviceInfo::getDeviceCount() == 0) {
    kLog.Warning("cannot get any video devices");
    return StatusCode::FAILED;
  }

  kLog.Info("deviceId:{} width:{} height:{}", deviceId, m_capability.width, m_capability.height);
  auto impl = std::make_unique<VideoCaptureMacImpl>(std::bind_front(&VideoCaptureMac::OnFrameProcess, this));
  // The object moves into m_impl only after success, so a failed start leaves that null and a
  // later one can try again. Pictures that arrive before the timer runs wait in the queue.
  if (!impl->startCaptureWithCapability(deviceId, m_capability)) return StatusCode::FAILED;

  m_impl = std::move(impl);
  m_threadTimer.startThread(kDrainPeriodMs);
  // The callback is captured by value, because the timer uses it long after the caller's reference
  // may have gone.
  m_threadTimer.startTimer(0, kDrainPeriodMs, [this, onFrame](void*) { CaptureThreadEntry(onFrame); });
  return StatusCode::SUCCESS;
}

StatusCode VideoCaptureMac::StopCapture() {
  const auto scope = kLog.Scope();
  // m_mutex is not held for these two steps, since a drain or an arriving picture needs it to
  // finish.
  m_threadTimer.stopThread();
  m_impl.reset();

  const std::scoped_lock lock(m_mutex);
  m_sampleBuffers.clear();
  // Assigning a new vector gives up the old storage, whereas clear() could keep its capacity.
  m_i420Buffer = std::vector<uint8_t>();
  return StatusCode::SUCCESS;
}

void VideoCaptureMac::OnFrameProcess(platform::camera::CameraPicture picture) {
  if (static HALVORAN_LOG::Throttle throttle; throttle.Admit()) {
    const auto scope = kLog.Scope("void HALVORAN_VIDEO::VideoCaptureMac::OnFrameProcess(CMSampleBufferRef)");
  }
  const std::scoped_lock lock(m_mutex);
  m_sampleBuffers.push_back(std::move(picture));
}

void VideoCaptureMac::CaptureThreadEntry(const FrameCallback& onFrame) {
  const std::scoped_lock lock(m_mutex);
  for (const platform::camera::CameraPicture& picture : m_sampleBuffers) {
    ConvertToI420(picture);
    onFrame(m_i420Buffer.data(), picture.size.width, picture.size.height, 0);
  }
  m_sampleBuffers.clear();
}

void VideoCaptureMac::ConvertToI420(const platform::camera::CameraPicture& picture) {
  const auto [width, height] = picture.size;
  // Odd sides round up. A 5x3 picture has 15 luma bytes and two chroma planes of 3x2, so 27 bytes
  // in all, with U at offset 15 and V at 21.
  const int chromaWidth = (width + 1) / 2;
  const size_t lumaSize = static_cast<size_t>(width) * height;
  const size_t chromaSize = static_cast<size_t>(chromaWidth) * ((height + 1) / 2);
  m_i420Buffer.resize(lumaSize + 2 * chromaSize);

  uint8_t* const y = m_i420Buffer.data();
  uint8_t* const u = y + lumaSize;
  uint8_t* const v = u + chromaSize;
  libyuv::UYVYToI420(picture.pixels.get(), picture.bytesPerRow, y, width, u, chromaWidth, v, chromaWidth,
                     width, height);
}

}  // namespace HALVORAN_VIDEO
