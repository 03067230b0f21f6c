#pragma once

#include <mutex>
#include <vector>

#include "libs/halvoran-common/src/ThreadTimer.h"
#include "libs/halvoran-video/src/Components.h"
#include "libs/halvoran-video/src/VideoCaptureMacImpl.h"

namespace HALVORAN_VIDEO {

/// Queues a camera's pictures, and every 15 ms converts what is queued to I420 and hands it to the frame
/// callback, in order and through one buffer.
class VideoCaptureMac final : public VideoCaptureBaseImpl {
 public:
  ~VideoCaptureMac() override;

  StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps,
                             HALVORAN_COMMON::VideoFrameEncodeType encodeType) override;
  StatusCode StartCapture(const std::string& deviceId, const FrameCallback& onFrame) override;
  StatusCode StopCapture() override;

 private:
  void OnFrameProcess(platform::camera::CameraPicture picture);  ///< On the camera's thread.
  void CaptureThreadEntry(const FrameCallback& onFrame);         ///< On the timer's thread.
  void ConvertToI420(const platform::camera::CameraPicture& picture);

  std::unique_ptr<VideoCaptureMacImpl> m_impl;  ///< Set while capturing.
  VideoCaptureCapability m_capability;

  /// Guards the two buffers. It is held through the callback, so a slow consumer holds up the camera's thread
  /// and the queue stays short.
  std::mutex m_mutex;
  std::vector<platform::camera::CameraPicture> m_sampleBuffers;
  std::vector<uint8_t> m_i420Buffer;

  HALVORAN_COMMON::ThreadTimer m_threadTimer;  ///< Runs while capturing.
};

}  // namespace HALVORAN_VIDEO
