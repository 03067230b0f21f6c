#pragma once

#include <umockdev.h>

#include <functional>
#include <string>

namespace support {

/// An empty /sys, and a /dev with no hardware in it, to be filled with emulated devices. This process
/// sees them in place of the machine's own, because linking this class puts umockdev's library in front
/// of the C library. Another process needs that library preloaded and `Root()` in UMOCKDEV_DIR.
/// A process has one testbed at a time. Failures throw.
class Testbed {
 public:
  /// Runs on umockdev's thread, and answers by completing the client's call.
  using IoctlHandler = std::function<void(UMockdevIoctlClient*)>;

  Testbed();
  ~Testbed();
  Testbed(const Testbed&) = delete;
  Testbed& operator=(const Testbed&) = delete;

  std::string Root() const;

  /// Adds the devices of a text in the format of umockdev-record and announces them through udev.
  void Add(const std::string& description);
  /// Announces the removal of the device at a path that starts with /sys/devices, and removes it.
  void Remove(const std::string& sysPath);
  /// Announces the removal of the device at a path that starts with /sys/devices, but keeps it and its node
  /// until the testbed ends, for a program that may still have the node open.
  void Unplug(const std::string& sysPath);
  void SetAttribute(const std::string& sysPath, const std::string& name, const std::string& value);

  /// The device's end of a node such as /dev/hidraw0: what is written to it, programs read.
  int DeviceEnd(const std::string& node) const;

  /// Answers the ioctl calls on `node` from now on. An empty handler ends that.
  void HandleIoctls(const std::string& node, IoctlHandler handler);

 private:
  UMockdevTestbed* const m_testbed;
};

}  // namespace support
