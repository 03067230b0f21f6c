#include "libs/halvoran-video/tests/FakeCameraService.h"

namespace platform::camera {
namespace {

FakeCameraService* fake = nullptr;

}  // namespace

FakeCameraService::FakeCameraService() { fake = this; }
FakeCameraService::~FakeCameraService() { fake = nullptr; }

std::optional<std::vector<Camera>> ListCameras() { return fake->cameras; }

std::optional<Camera> FindCamera(const std::string& id) {
  for (const Camera& camera : fake->cameras.value_or(std::vector<Camera>())) {
    if (camera.id == id) return camera;
  }
  return std::nullopt;
}

bool IsCameraInUseElsewhere(const std::string& id) { return fake->inUse.contains(id); }

bool IsCameraAccessAllowed() { return fake->isAccessAllowed; }

std::unique_ptr<CameraWatch> WatchCameras(std::function<void()> onChange) {
  if (!fake->canWatch) return nullptr;
  fake->onChange = std::move(onChange);
  return std::make_unique<CameraWatch>();
}

std::unique_ptr<CameraStream> StartCamera(const CameraRequest& request, CameraCallbacks callbacks,
                                          CameraError&) {
  fake->request = request;
  fake->callbacks = std::move(callbacks);
  return std::make_unique<CameraStream>();
}

}  // namespace platform::camera
