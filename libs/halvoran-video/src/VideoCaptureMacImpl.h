#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/camera/include/CameraStream.h"

namespace HALVORAN_VIDEO {

/// The pixel format that a capture asks for: the code of packed UYVY 4:2:2.
inline constexpr int32_t kVideoTypeUYVY = 11;

/// The requested capture format. A side of 0 leaves the size to the camera.
struct VideoCaptureCapability {
  uint64_t width = 640;
  uint64_t height = 480;
  int32_t maxFPS = 20;
  /// 1 until a profile is set. Cameras deliver UYVY whatever it says, and that is what the drain converts.
  int32_t videoType = 1;
  bool interlaced = false;
};

/// One run of one camera, which delivers UYVY pictures until the object is destroyed. A camera that fails or
/// is unplugged on the way is logged, and the pictures stop.
class VideoCaptureMacImpl {
 public:
  /// Called on the camera's thread.
  using PictureCallback = std::function<void(platform::camera::CameraPicture)>;

  explicit VideoCaptureMacImpl(PictureCallback onFrameCallback);
  ~VideoCaptureMacImpl();

  /// Returns once the camera runs, or has failed to.
  bool startCaptureWithCapability(const std::string& deviceId, const VideoCaptureCapability& capability);

 private:
  const PictureCallback m_onFrameCallback;
  std::unique_ptr<platform::camera::CameraStream> m_captureSession;
};

}  // namespace HALVORAN_VIDEO
