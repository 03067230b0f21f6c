#pragma once

#include <set>

#include "platform/camera/include/CameraStream.h"

namespace platform::camera {

/// Stands in for the camera service while it lives, for what no test camera can be made to do.
struct FakeCameraService {
  FakeCameraService();
  ~FakeCameraService();

  /// No value makes the listing fail.
  std::optional<std::vector<Camera>> cameras = std::vector<Camera>();
  std::set<std::string> inUse;
  bool isAccessAllowed = true;
  bool canWatch = true;

  // What the latest watch and the latest stream were started with.
  std::function<void()> onChange;
  CameraRequest request;
  CameraCallbacks callbacks;
};

}  // namespace platform::camera
