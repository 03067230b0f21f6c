#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/camera/include/Cameras.h"

namespace platform::camera {

/// One UYVY picture in BT.601 video range. Copies share the pixels, and may outlive the stream.
struct CameraPicture {
  std::shared_ptr<const uint8_t> pixels;
  PictureSize size;
  int bytesPerRow = 0;
};

struct CameraRequest {
  std::string cameraId;
  /// Pictures are scaled to this size, with black bars if the camera has no format of that shape.
  /// With a side of 0 they keep the size of the camera's smallest format.
  PictureSize size;
  /// Pictures beyond this many a second are dropped. At least 1.
  int maxFps = 30;
};

struct CameraError {
  int code = 0;  ///< The media framework's own code, or 0.
  std::string text;
};

/// Both run on the stream's own thread.
struct CameraCallbacks {
  /// While this call lasts only the newest pictures are kept.
  std::function<void(CameraPicture)> onPicture;
  /// The camera failed or was unplugged, and is released. No picture follows. May be empty.
  std::function<void(const CameraError&)> onLost;
};

/// A running camera. The destructor waits for a running callback, so no callback may destroy it.
class CameraStream {
 public:
  virtual ~CameraStream() = default;
};

/// Starts a camera and waits for its first picture, since a camera that is busy or refuses its
/// format only says so then; one that is merely slow counts as started after three seconds.
/// On failure the result is null and `error` tells why.
std::unique_ptr<CameraStream> StartCamera(const CameraRequest& request, CameraCallbacks callbacks,
                                          CameraError& error);

}  // namespace platform::camera
