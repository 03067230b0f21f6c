#include "platform/hid/linux/Udev.h"

#include <fcntl.h>
#include <linux/hid.h>

#include <algorithm>
#include <cstdio>

namespace platform::hid {
namespace {

std::optional<Product> ProductOf(udev_device* hid) {
  const char* id = udev_device_get_property_value(hid, "HID_ID");
  Product product;
  if (!id || std::sscanf(id, "%*x:%hx:%hx", &product.vendorId, &product.productId) != 2) return std::nullopt;
  return product;
}

std::optional<std::string> SerialNumberOf(udev_device* hid) {
  const char* unique = udev_device_get_property_value(hid, "HID_UNIQ");
  if (unique && *unique != '\0') return unique;

  // Only the USB device tells an empty serial number from a missing one.
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hid, "usb", "usb_device");
  const char* serial = usb ? udev_device_get_sysattr_value(usb, "serial") : nullptr;
  if (!serial) return std::nullopt;
  return serial;
}

/// Read as a file, since libudev takes every attribute for a text.
std::vector<uint8_t> DescriptorOf(udev_device* hid) {
  const std::string path = std::string(udev_device_get_syspath(hid)) + "/report_descriptor";
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::vector<uint8_t> descriptor(HID_MAX_DESCRIPTOR_SIZE);
  descriptor.resize(std::max<ssize_t>(read(file.Get(), descriptor.data(), descriptor.size()), 0));
  return descriptor;
}

}  // namespace

std::optional<Device> DeviceBehind(udev_device* node, std::span<const Product> products) {
  const char* path = udev_device_get_devnode(node);
  udev_device* hid = udev_device_get_parent_with_subsystem_devtype(node, "hid", nullptr);
  const std::optional<Product> product = hid ? ProductOf(hid) : std::nullopt;
  if (!path || !product || std::ranges::find(products, *product) == products.end()) return std::nullopt;
  return Device(path, SerialNumberOf(hid), DescriptorOf(hid));
}

}  // namespace platform::hid
