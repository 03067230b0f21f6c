#pragma once

#include <libusb.h>

#include <optional>
#include <span>
#include <string>

#include "platform/base/include/Owned.h"

namespace HALVORAN_CAPTURECARD {

/// One attached device. It is held by reference, since vendor and product do not tell two of a model apart.
struct USBDeviceDesc {
  platform::Owned<libusb_device, &libusb_unref_device> device;
  libusb_device_descriptor descriptor;
};

/// A string that the device does not give is empty.
struct USBDeviceStrings {
  std::string manufacturer;
  std::string product;
  std::string serial;
};

/// Talks to a device from `Open` until it is destroyed. Each transfer gives up after a second.
class USBDevice {
 public:
  explicit USBDevice(const USBDeviceDesc& desc) : m_desc(desc) {}

  bool Open();
  void Close() { m_handle.reset(); }

  /// Nothing if the device is not open, or has been unplugged.
  std::optional<USBDeviceStrings> GetDesc() const;

  /// Reads a HID input report, without its id, into `report`. A failed transfer leaves zeros.
  void GetValue(uint8_t reportId, std::span<uint8_t> report) const;

  /// The part of its camera's id that a card can be recognised by.
  std::string GetMacVideoId() const;
  std::string GetMacVideoName(const USBDeviceStrings& strings) const;

  /// The id and the name of the sound input that the device brings. Nothing if the device is not open.
  std::optional<std::string> GetMacAudioId(const USBDeviceStrings& strings) const;
  std::optional<std::string> GetMacAudioName(const USBDeviceStrings& strings) const;

  /// The numbers of the ports between the device and its bus, a hexadecimal digit each and padded with "0"
  /// to six places. Nothing if the device is not open.
  std::optional<std::string> GetPortPath() const;

 private:
  bool ExpectOpen() const;

  const USBDeviceDesc& m_desc;
  platform::Owned<libusb_device_handle, &libusb_close> m_handle;
};

}  // namespace HALVORAN_CAPTURECARD
