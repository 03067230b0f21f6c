#pragma once

#include <libudev.h>

#include <optional>
#include <span>

#include "platform/base/include/Owned.h"
#include "platform/hid/include/Device.h"

namespace platform::hid {

using Udev = Owned<udev, &udev_unref>;
using UdevDevice = Owned<udev_device, &udev_device_unref>;

/// The subsystem of the nodes through which reports are read and written.
inline constexpr char kRawSubsystem[] = "hidraw";

/// The device behind such a node, if it is one of `products`.
std::optional<Device> DeviceBehind(udev_device* node, std::span<const Product> products);

}  // namespace platform::hid
