#pragma once

#include <filesystem>
#include <string>

// What the kernel knows about a Video4Linux node, such as /dev/video0, and GStreamer does not pass on.
namespace platform::camera {

/// The facts that tell one camera from another. Whatever is unknown is empty.
struct CameraHardware {
  std::string vendorId;
  std::string productId;
  std::string serial;
  bool isBuiltin = false;
  bool isVirtual = false;
};

CameraHardware DescribeVideoNode(const std::filesystem::path& node);

/// Whether a process other than ours owns the node's capture queue.
bool IsVideoNodeBusy(const std::filesystem::path& node);

/// Whether `folder` holds video nodes and the user may open none of them.
bool AreVideoNodesForbidden(const std::filesystem::path& folder);

}  // namespace platform::camera
