#include "libs/halvoran-video/src/VideoDeviceUtils.h"

#include <ranges>

#include "libs/halvoran-video/src/Log.h"
#include "platform/base/include/FixedText.h"
#include "platform/camera/include/Cameras.h"

namespace HALVORAN_VIDEO {
namespace {

using platform::camera::Camera;
using platform::camera::CameraTransport;

/// Copies all of `text` into `field`, or none of it.
bool getDeviceStringProperty(const std::string& text, std::span<char> field) {
  if (text.size() >= field.size()) {
    constexpr int kPlace = 107;
    kLog.Warning("buffer size is too small(given size:{}, needed size:{}), line:{}", field.size(),
                 text.size() + 1, kPlace);
    kLog.Error("getDeviceStringProperty CFStringGetCString fail, size:{}, bufSize:{}", field.size(),
               field.size());
    return false;
  }
  platform::CopyText(field, text);
  return true;
}

std::optional<Camera> getAVCaptureDeviceByUniqueId(const std::string& id) {
  kLog.Info("getAVCaptureDeviceByUniqueId deviceId:{}", id);
  return platform::camera::FindCamera(id);
}

std::optional<Camera> ExpectCamera(const std::string& id) {
  auto camera = getAVCaptureDeviceByUniqueId(id);
  if (!camera) kLog.Error("getAVCaptureDeviceByUniqueId fail");
  return camera;
}

bool HasTransport(const std::string& id, CameraTransport transport, bool defaultValue) {
  kLog.Info("{}", id);
  const auto camera = platform::camera::FindCamera(id);
  if (!camera) kLog.Error("getObjectIdByUniqueId fail");
  return camera ? camera->transport == transport : defaultValue;
}

}  // namespace

StatusCode VideoDeviceUtils::AllVideoDevices(VideoDevice* out, unsigned& count) {
  const auto scope = kLog.Scope();
  const auto cameras = platform::camera::ListCameras();
  if (!cameras) {
    kLog.Error("allVideoDeviceIDs fail");
    return StatusCode::FAILED;
  }
  kLog.Info("getCMIOObjectIDs, object count:{}", cameras->size());
  if (cameras->size() > kMaxDeviceNumber) {
    kLog.Warning("AllVideoDevices buffer size is too small(given size:{}, needed size:{})", kMaxDeviceNumber,
                 cameras->size());
  }

  count = 0;
  for (const Camera& camera : *cameras | std::views::take(kMaxDeviceNumber)) {
    if (!getDeviceStringProperty(camera.id, out[count].id)) continue;
    getDeviceStringProperty(camera.name, out[count].name);
    ++count;
  }
  return StatusCode::SUCCESS;
}

StatusCode VideoDeviceUtils::VideoDeviceName(const std::string& id, char* name) {
  const auto scope = kLog.Scope();
  const auto camera = ExpectCamera(id);
  if (!camera) return StatusCode::FAILED;
  platform::CopyText({name, sizeof VideoDevice::name}, camera->name);
  return StatusCode::SUCCESS;
}

StatusCode VideoDeviceUtils::VideoDeviceSupportResolutions(const std::string& id, VideoResolution* out,
                                                           unsigned& count) {
  const auto scope = kLog.Scope();
  const auto camera = ExpectCamera(id);
  if (!camera) return StatusCode::FAILED;
  if (!camera->formats) {
    kLog.Error("avCaptureDevice get formats fail");
    return StatusCode::FAILED;
  }
  const std::vector<platform::camera::PictureSize>& formats = *camera->formats;
  if (formats.size() > kMaxSupportResolutionNumber) {
    kLog.Warning("VideoDeviceSupportResolutions buffer size is too small(given size:{}, needed size:{})",
                 kMaxSupportResolutionNumber, formats.size());
  }
  kLog.Info("VideoDeviceSupportResolutions count:{}", formats.size());

  count = 0;
  for (const auto& [width, height] : formats | std::views::take(kMaxSupportResolutionNumber)) {
    out[count++] = {width, height};
  }
  return StatusCode::SUCCESS;
}

bool VideoDeviceUtils::VideoDeviceIsExist(const std::string& id) {
  const auto scope = kLog.Scope();
  return getAVCaptureDeviceByUniqueId(id).has_value();
}

bool VideoDeviceUtils::VideoDeviceIsVirtual(const std::string& id, bool defaultValue) {
  const auto scope = kLog.Scope();
  return HasTransport(id, CameraTransport::kVirtual, defaultValue);
}

bool VideoDeviceUtils::VideoDeviceIsOccupiedExclusively(const std::string& id, bool defaultValue) {
  const auto scope = kLog.Scope();
  return ExpectCamera(id) ? platform::camera::IsCameraInUseElsewhere(id) : defaultValue;
}

bool VideoDeviceUtils::VideoDeviceIsBuiltin(const std::string& id, bool defaultValue) {
  const auto scope = kLog.Scope();
  return HasTransport(id, CameraTransport::kBuiltin, defaultValue);
}

}  // namespace HALVORAN_VIDEO
