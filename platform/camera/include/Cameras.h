#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::camera {

struct PictureSize {
  int width = 0;
  int height = 0;

  bool operator==(const PictureSize&) const = default;
};

enum class CameraTransport { kExternal, kBuiltin, kVirtual };

struct Camera {
  /// Unique, and the same whenever the camera is plugged into the same place. The id of a USB camera
  /// contains its vendor and product id as "%04x%04x", followed by its serial number if it has one.
  std::string id;
  std::string name;
  CameraTransport transport = CameraTransport::kExternal;
  /// The size of each of the camera's formats, in the camera's order; sizes may repeat. Nothing when the
  /// camera does not tell its formats.
  std::optional<std::vector<PictureSize>> formats = std::vector<PictureSize>();
};

// Any thread may call the functions below.

/// The attached cameras, or nothing if the media framework cannot be started.
std::optional<std::vector<Camera>> ListCameras();

std::optional<Camera> FindCamera(const std::string& id);

/// Whether another process holds the camera in a way that shuts us out.
bool IsCameraInUseElsewhere(const std::string& id);

/// False if the machine has cameras and the user may open none of them.
bool IsCameraAccessAllowed();

/// Follows hot-plug. The destructor waits for a running callback, so the callback must not destroy it.
class CameraWatch {
 public:
  virtual ~CameraWatch() = default;
};

/// Calls `onChange` on the watch's own thread whenever `ListCameras` may have a new answer. Changes
/// in quick succession may share a call. Null if the media framework cannot be started.
std::unique_ptr<CameraWatch> WatchCameras(std::function<void()> onChange);

}  // namespace platform::camera
