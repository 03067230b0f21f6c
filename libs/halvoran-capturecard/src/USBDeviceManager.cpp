/*
 * Filters libusb's device list down to devices whose manufacturer string exactly equals an added
 * name. `GetDevices` copies its settings under the mutex, takes a referenced snapshot of the bus,
 * then opens each device briefly to read its strings; one that cannot be opened or read is
 * dropped.
 */
#include "libs/halvoran-capturecard/src/USBDeviceManager.h"

#include <utility>

#include "libs/halvoran-capturecard/src/Log.h"

namespace HALVORAN_CAPTURECARD {
namespace {

std::vector<USBDeviceDesc> AttachedDevices() {
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(nullptr, &list);
  std::vector<USBDeviceDesc> devices;
  for (ssize_t i = 0; i < count; ++i) {
    USBDeviceDesc desc{};
    // The list's own references go when it is freed below, so each entry takes one of its own to
    // keep its device valid for the caller.
    desc.device.reset(libusb_ref_device(list[i]));
    if (const int error = libusb_get_device_descriptor(list[i], &desc.descriptor); error < 0) {
      kLog.Warning("get device desc failed {}", error);
      break;
    }
    devices.push_back(std::move(desc));
  }
  libusb_free_device_list(list, true);
  return devices;
}

}  // namespace

bool USBDeviceManager::Start() {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_mutex);
  if (m_isStarted) return true;
  const int error = libusb_init(nullptr);
  if (error < 0) kLog.Warning("init failed {}", error);
  m_isStarted = error >= 0;
  return m_isStarted;
}

void USBDeviceManager::Stop() {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_mutex);
  // Resetting the flag pairs one exit with one successful init, so a second `Stop`, such as the
  // destructor's, does nothing.
  if (std::exchange(m_isStarted, false)) libusb_exit(nullptr);
}

void USBDeviceManager::Add(const std::string& manufacturer) {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_mutex);
  m_manufacturers.insert(manufacturer);
}

std::vector<USBDeviceDesc> USBDeviceManager::GetDevices() {
  std::unique_lock lock(m_mutex);
  if (!m_isStarted) return {};
  const std::set<std::string> manufacturers = m_manufacturers;
  lock.unlock();

  std::vector<USBDeviceDesc> devices = AttachedDevices();
  std::erase_if(devices, [&](const USBDeviceDesc& desc) {
    USBDevice device(desc);
    const auto strings = device.Open() ? device.GetDesc() : std::nullopt;
    return !strings || !manufacturers.contains(strings->manufacturer);
  });
  return devices;
}

}  // namespace HALVORAN_CAPTURECARD
