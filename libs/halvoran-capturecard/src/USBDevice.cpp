#include "libs/halvoran-capturecard/src/USBDevice.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "libs/halvoran-capturecard/src/Log.h"
#include "libs/halvoran-log/src/Throttle.h"

namespace HALVORAN_CAPTURECARD {
namespace {

constexpr int kHidInterface = 9;
constexpr uint8_t kFromInterface = 0xA1;  // device to host, class, interface
constexpr uint8_t kGetReport = 1;
constexpr uint16_t kInputReport = 0x0100;
constexpr unsigned kTimeoutMs = 1000;

/// The kernel passes a request on only for the owner of the interface. That is its own HID driver at first,
/// and for a moment any other process of the client that is polling the card. libusb takes the interface from
/// the driver for the claim and gives it back at the release, so that the card's buttons work between polls.
bool ClaimHidInterface(libusb_device_handle* handle) {
  constexpr int kRetries = 10;
  constexpr std::chrono::milliseconds kPause{10};

  libusb_set_auto_detach_kernel_driver(handle, 1);
  for (int retry = 0;; ++retry) {
    const int result = libusb_claim_interface(handle, kHidInterface);
    if (result == LIBUSB_SUCCESS) return true;
    if (result != LIBUSB_ERROR_BUSY || retry == kRetries) break;
    std::this_thread::sleep_for(kPause);
  }
  // The driver was taken off, and no claim followed that would give it back.
  libusb_attach_kernel_driver(handle, kHidInterface);
  return false;
}

}  // namespace

bool USBDevice::Open() {
  if (m_handle) {
    kLog.Warning("repreat open");
    return false;
  }
  libusb_device_handle* handle = nullptr;
  if (libusb_open(m_desc.device.get(), &handle) != LIBUSB_SUCCESS) {
    // Most devices on a bus are closed to the user, at every poll.
    if (static HALVORAN_LOG::Throttle throttle; throttle.Admit()) kLog.Warning("open device failed");
    return false;
  }
  m_handle.reset(handle);
  return true;
}

std::optional<USBDeviceStrings> USBDevice::GetDesc() const {
  if (!ExpectOpen()) return std::nullopt;
  bool isUnplugged = false;
  const auto read = [&](uint8_t index) {
    std::array<unsigned char, 1024> text{};
    const int length = libusb_get_string_descriptor_ascii(m_handle.get(), index, text.data(), text.size());
    isUnplugged |= length == LIBUSB_ERROR_NO_DEVICE;
    return std::string(text.begin(), text.begin() + std::max(length, 0));
  };
  const libusb_device_descriptor& indexes = m_desc.descriptor;
  USBDeviceStrings strings{read(indexes.iManufacturer), read(indexes.iProduct), read(indexes.iSerialNumber)};
  return isUnplugged ? std::nullopt : std::optional(std::move(strings));
}

void USBDevice::GetValue(uint8_t reportId, std::span<uint8_t> report) const {
  if (!ExpectOpen()) return;
  std::vector<uint8_t> buffer(1 + report.size());
  buffer.front() = reportId;
  if (ClaimHidInterface(m_handle.get())) {
    libusb_control_transfer(m_handle.get(), kFromInterface, kGetReport, kInputReport | reportId,
                            kHidInterface, buffer.data(), buffer.size(), kTimeoutMs);
    libusb_release_interface(m_handle.get(), kHidInterface);
  }
  std::copy(buffer.begin() + 1, buffer.end(), report.begin());
}

std::string USBDevice::GetMacVideoId() const {
  return fmt::format("{:04x}{:04x}", m_desc.descriptor.idVendor, m_desc.descriptor.idProduct);
}

std::string USBDevice::GetMacVideoName(const USBDeviceStrings& strings) const {
  return fmt::format("{} #{}", strings.product, libusb_get_device_address(m_desc.device.get()));
}

std::optional<std::string> USBDevice::GetMacAudioId(const USBDeviceStrings& strings) const {
  if (!ExpectOpen()) return std::nullopt;
  return fmt::format("AppleUSBAudioEngine:{}:{}:{}:{}", strings.manufacturer, strings.product, strings.serial,
                     libusb_get_device_address(m_desc.device.get()));
}

std::optional<std::string> USBDevice::GetMacAudioName(const USBDeviceStrings& strings) const {
  if (!ExpectOpen()) return std::nullopt;
  return strings.product;
}

std::optional<std::string> USBDevice::GetPortPath() const {
  constexpr int kPlaces = 6;
  if (!ExpectOpen()) return std::nullopt;
  std::array<uint8_t, 7> ports{};  // as deep as USB goes
  const int depth = libusb_get_port_numbers(m_desc.device.get(), ports.data(), ports.size());
  std::string path;
  for (const uint8_t port : std::span(ports).first(std::max(depth, 0))) path += fmt::format("{:x}", port);
  if (path.size() < kPlaces) path.append(kPlaces - path.size(), '0');
  return path;
}

bool USBDevice::ExpectOpen() const {
  if (!m_handle) kLog.Warning("please open first");
  return m_handle != nullptr;
}

}  // namespace HALVORAN_CAPTURECARD
