#pragma once

#include <string>

#include "platform/camera/include/Cameras.h"
#include "platform/camera/linux/GstHandles.h"

namespace platform::camera {

/// A camera together with the means to open it.
struct CameraDevice {
  Camera camera;
  GstPtr<GstDevice> source;
  /// The Video4Linux node if we open it ourselves; empty if a media server shares the camera out.
  std::string exclusiveNode;
};

CameraDevice DescribeDevice(GstPtr<GstDevice> source);

}  // namespace platform::camera
