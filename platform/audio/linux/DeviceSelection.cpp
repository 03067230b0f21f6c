/*
 * Resolves the current device afresh from each list, as a pointer into that list.
 */
#include "platform/audio/linux/DeviceSelection.h"

#include <algorithm>

namespace HALVORAN_AUDIO {

const Device* DeviceSelection::Current(const DeviceList& list) {
  // Asked even when the selected device wins, because SystemDevice also remembers the latest real
  // default for lists to come.
  const Device* system = SystemDevice(list);
  const Device* selected = list.Find(m_selectedId);
  return selected ? selected : system;
}

const Device* DeviceSelection::SystemDevice(const DeviceList& list) {
  if (const Device* device = list.Default(); device && !device->IsVirtualOutput()) {
    m_lastDefaultId = device->Id();
  }
  if (const Device* device = list.Find(m_lastDefaultId)) return device;
  const auto real = std::ranges::find(list.devices, false, &Device::IsVirtualOutput);
  return real == list.devices.end() ? nullptr : &*real;
}

}  // namespace HALVORAN_AUDIO
