/*
 * Finds raw HID devices through udev and sets their lights and other controls through the hidraw
 * node. List only describes the devices; Open must succeed before SetValue can reach one. SetValue
 * takes the report layouts from the stored descriptor and sends one report for each layout that
 * contains the usage.
 */
#include "platform/hid/include/Device.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include "platform/hid/linux/Reports.h"
#include "platform/hid/linux/Udev.h"

namespace platform::hid {

std::vector<Device> Device::List(std::span<const Product> products) {
  const Udev context(udev_new());
  const Owned<udev_enumerate, &udev_enumerate_unref> search(udev_enumerate_new(context.get()));
  if (!search) return {};
  udev_enumerate_add_match_subsystem(search.get(), kRawSubsystem);
  udev_enumerate_scan_devices(search.get());

  std::vector<Device> devices;
  for (auto* entry = udev_enumerate_get_list_entry(search.get()); entry;
       entry = udev_list_entry_get_next(entry)) {
    const UdevDevice node(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
    if (auto device = node ? DeviceBehind(node.get(), products) : std::nullopt) {
      devices.push_back(std::move(*device));
    }
  }
  return devices;
}

Device::Device(std::string node, std::optional<std::string> serialNumber, std::vector<uint8_t> descriptor)
    : m_node(std::move(node)), m_serialNumber(std::move(serialNumber)), m_descriptor(std::move(descriptor)) {}

std::error_code Device::Open() {
  // Reading must not block, as one thread may serve several devices. O_NOCTTY and O_CLOEXEC keep
  // the node from becoming a controlling terminal or leaking into child processes.
  m_fd = UniqueFd(open(m_node.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  return m_fd ? std::error_code() : std::error_code(errno, std::generic_category());
}

bool Device::SetValue(Usage usage, uint32_t value) const {
  bool found = false;
  for (const ReportLayout& layout : ParseDescriptor(m_descriptor)) {
    // Input reports come from the device and cannot be set.
    if (layout.kind == ReportKind::kInput || !HasElement(layout, usage)) continue;
    found = true;

    // The kernel wants the id in front, also the 0 of a device that does not number its reports.
    std::vector<uint8_t> report(1 + layout.ByteCount());
    // Must be set before the feature is read, since the kernel takes the number of the wanted
    // report from this byte.
    report[0] = layout.id;
    // A feature report can be read back, so its other elements keep their values when it is sent
    // again.
    if (layout.kind == ReportKind::kFeature) ioctl(m_fd.Get(), HIDIOCGFEATURE(report.size()), report.data());
    // Leaves out the id byte, as the layout counts its elements from the report's data.
    SetElements(layout, usage, value, std::span(report).subspan(1));
    if (layout.kind == ReportKind::kFeature) {
      ioctl(m_fd.Get(), HIDIOCSFEATURE(report.size()), report.data());
    } else {
      WriteAll(m_fd.Get(), {reinterpret_cast<const char*>(report.data()), report.size()});
    }
  }
  return found;
}

}  // namespace platform::hid
