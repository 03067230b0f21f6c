#include "libs/halvoran-video/src/VideoDeviceInfo.h"

#include <algorithm>

namespace HALVORAN_VIDEO {

using platform::camera::Camera;

int VideoDeviceInfo::getDeviceCount() {
  const auto cameras = platform::camera::ListCameras();
  return cameras ? static_cast<int>(cameras->size()) : 0;
}

std::optional<Camera> VideoDeviceInfo::getCaptureDeviceByIndex(int index) {
  auto cameras = platform::camera::ListCameras();
  if (!cameras || index < 0 || static_cast<size_t>(index) >= cameras->size()) return std::nullopt;
  return std::move((*cameras)[index]);
}

std::optional<Camera> VideoDeviceInfo::getCaptureDeviceByUniqueId(const std::string& uniqueId) {
  auto cameras = platform::camera::ListCameras();
  if (!cameras) return std::nullopt;
  const auto camera = std::ranges::find(*cameras, uniqueId, &Camera::id);
  return camera == cameras->end() ? std::nullopt : std::optional(std::move(*camera));
}

std::optional<std::string> VideoDeviceInfo::getDeviceNameByIndex(int index) {
  const auto camera = getCaptureDeviceByIndex(index);
  return camera ? std::optional(camera->name) : std::nullopt;
}

std::optional<std::string> VideoDeviceInfo::getDeviceUniqueIdByIndex(int index) {
  const auto camera = getCaptureDeviceByIndex(index);
  return camera ? std::optional(camera->id) : std::nullopt;
}

std::optional<std::string> VideoDeviceInfo::getDeviceNameByUniqueId(const std::string& uniqueId) {
  const auto camera = platform::camera::FindCamera(uniqueId);
  return camera ? std::optional(camera->name) : std::nullopt;
}

}  // namespace HALVORAN_VIDEO
