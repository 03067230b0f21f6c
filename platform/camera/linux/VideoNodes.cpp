/*
 * Answers questions about video nodes from sysfs attributes, permission checks and a harmless V4L2
 * request. Nothing is cached, so each call sees the system as it is at that moment. Failures are
 * not reported: an unreadable attribute becomes empty text, an unreadable folder an empty list.
 */
#include "platform/camera/linux/VideoNodes.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/base/include/UniqueFd.h"

namespace platform::camera {
namespace {

namespace fs = std::filesystem;

/// The first line of a small attribute file.
std::string ReadLine(const fs::path& file) {
  const UniqueFd fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  std::string text(256, '\0');
  const ssize_t size = fd ? read(fd.Get(), text.data(), text.size()) : -1;
  text.resize(size > 0 ? static_cast<size_t>(size) : 0);
  // Without a newline, find() yields npos and substr() keeps the whole text.
  return text.substr(0, text.find('\n'));
}

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  // On an error both the constructor and increment() leave the end iterator, so the loop stops
  // with what it has.
  for (fs::directory_iterator entry(folder, error); entry != fs::directory_iterator();
       entry.increment(error)) {
    entries.push_back(entry->path());
  }
  return entries;
}

bool IsOpenInThisProcess(const fs::path& node) {
  struct stat device {};
  if (stat(node.c_str(), &device) != 0) return false;
  // stat() follows the links in /proc/self/fd, so this compares the open files themselves by
  // device and inode, whatever path they were opened by.
  return std::ranges::any_of(Entries("/proc/self/fd"), [&](const fs::path& descriptor) {
    struct stat file {};
    return stat(descriptor.c_str(), &file) == 0 && file.st_dev == device.st_dev &&
           file.st_ino == device.st_ino;
  });
}

}  // namespace

CameraHardware DescribeVideoNode(const fs::path& node) {
  // For /dev/video0 this is /sys/class/video4linux/video0. The path built from it must not be
  // normalised as text: the kernel follows the `device` link before it applies "..", while
  // normalising would cancel the two.
  const fs::path entry = "/sys/class/video4linux" / node.filename();
  // "device" is one interface of the USB device; a loop-back driver has no device at all.
  const fs::path usbDevice = entry / "device" / "..";
  std::error_code ignored;
  return {
      .vendorId = ReadLine(usbDevice / "idVendor"),
      .productId = ReadLine(usbDevice / "idProduct"),
      .serial = ReadLine(usbDevice / "serial"),
      .isBuiltin = ReadLine(usbDevice / "removable") == "fixed",
      .isVirtual = fs::exists(entry, ignored) && !fs::exists(entry / "device", ignored),
  };
}

bool IsVideoNodeBusy(const fs::path& node) {
  // Has to come first, as a queue that we own ourselves may be refused with the same EBUSY.
  if (IsOpenInThisProcess(node)) return false;
  const UniqueFd device(open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  // Only EBUSY counts; a node that is missing or forbidden is not busy.
  if (!device) return errno == EBUSY;
  // Asking for no buffers changes nothing, but is refused while the queue has another owner.
  v4l2_requestbuffers request{};
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  return ioctl(device.Get(), VIDIOC_REQBUFS, &request) < 0 && errno == EBUSY;
}

bool AreVideoNodesForbidden(const fs::path& folder) {
  std::vector<fs::path> nodes = Entries(folder);
  std::erase_if(nodes, [](const fs::path& node) { return !node.filename().string().starts_with("video"); });
  // A folder without video nodes is not forbidden, and one node that can be both read and written
  // is enough to make the answer false.
  return !nodes.empty() && std::ranges::none_of(nodes, [](const fs::path& node) {
    return faccessat(AT_FDCWD, node.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
  });
}

}  // namespace platform::camera
