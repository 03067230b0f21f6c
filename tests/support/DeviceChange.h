#pragma once

#include <string>

namespace support {

/// The ids of an array of device records, as in "[a b]".
template <typename Device>
std::string DescribeDevices(const Device* devices, int count) {
  std::string ids;
  for (int i = 0; i < count; ++i) ids += (i > 0 ? " " : "") + std::string(devices[i].id);
  return '[' + ids + ']';
}

/// The arguments of a hot-plug call, as in "added [b]: [a] -> [a b]".
template <typename Device>
std::string DescribeChange(const std::string& what, const Device* changed, int changedCount,
                           const Device* previous, int previousCount, const Device* current,
                           int currentCount) {
  return what + ' ' + DescribeDevices(changed, changedCount) + ": " +
         DescribeDevices(previous, previousCount) + " -> " + DescribeDevices(current, currentCount);
}

}  // namespace support
