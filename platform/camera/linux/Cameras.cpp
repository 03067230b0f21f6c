/*
 * Answers the public camera queries from the shared directory and follows its changes. Queries
 * read a fresh list; a watch runs a thread that sleeps until the directory's revision moves and
 * then calls back.
 */
#include "platform/camera/include/Cameras.h"

#include <thread>

#include "platform/base/include/ThreadName.h"
#include "platform/camera/linux/CameraDirectory.h"
#include "platform/camera/linux/VideoNodes.h"

namespace platform::camera {
namespace {

class DirectoryWatch final : public CameraWatch {
 public:
  // The revision is read on the caller's thread, so a change before the new thread runs still
  // leads to a call.
  DirectoryWatch(const CameraDirectory& directory, std::function<void()> onChange)
      : m_thread([&directory, onChange = std::move(onChange),
                  seen = directory.Revision()](const std::stop_token& stop) mutable {
          SetThreadName("camera-watch");
          while (directory.WaitForChange(seen, stop)) {
            onChange();
          }
        }) {}

 private:
  // Its destructor requests a stop, which ends the wait, and then joins.
  std::jthread m_thread;
};

}  // namespace

std::optional<std::vector<Camera>> ListCameras() {
  const CameraDirectory* directory = CameraDirectory::Instance();
  if (!directory) return std::nullopt;
  std::vector<Camera> cameras;
  for (CameraDevice& device : directory->Devices()) {
    cameras.push_back(std::move(device.camera));
  }
  return cameras;
}

std::optional<Camera> FindCamera(const std::string& id) {
  auto device = FindCameraDevice(id);
  return device ? std::optional(std::move(device->camera)) : std::nullopt;
}

bool IsCameraInUseElsewhere(const std::string& id) {
  const auto device = FindCameraDevice(id);
  // A camera shared by a media server has no exclusive node and counts as free, as does an unknown
  // id.
  return device && !device->exclusiveNode.empty() && IsVideoNodeBusy(device->exclusiveNode);
}

bool IsCameraAccessAllowed() {
  if (!AreVideoNodesForbidden("/dev")) return true;
  // A media server may offer cameras whose nodes are closed to us.
  const auto cameras = ListCameras();
  // A failure to list the cameras counts as no access here.
  return cameras && !cameras->empty();
}

std::unique_ptr<CameraWatch> WatchCameras(std::function<void()> onChange) {
  const CameraDirectory* directory = CameraDirectory::Instance();
  return directory ? std::make_unique<DirectoryWatch>(*directory, std::move(onChange)) : nullptr;
}

}  // namespace platform::camera
