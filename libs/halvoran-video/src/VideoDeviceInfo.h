#pragma once

#include <optional>
#include <string>

#include "platform/camera/include/Cameras.h"

namespace HALVORAN_VIDEO {

/// Looks cameras up in the camera list, in the platform's order. Each call reads the list anew. An index
/// outside the list, or an id that no camera has, finds nothing.
class VideoDeviceInfo {
 public:
  VideoDeviceInfo() = delete;

  /// 0 also when the cameras cannot be listed.
  static int getDeviceCount();
  static std::optional<platform::camera::Camera> getCaptureDeviceByIndex(int index);
  /// The first camera in the list with this id.
  static std::optional<platform::camera::Camera> getCaptureDeviceByUniqueId(const std::string& uniqueId);
  static std::optional<std::string> getDeviceNameByIndex(int index);
  static std::optional<std::string> getDeviceUniqueIdByIndex(int index);
  /// Asks for the camera by its id, as the id lookups of the device queries do.
  static std::optional<std::string> getDeviceNameByUniqueId(const std::string& uniqueId);
};

}  // namespace HALVORAN_VIDEO
