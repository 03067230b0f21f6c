/*
 * Turns the USB devices that the manager lists into card records. Each call opens every listed
 * device afresh, reads its input report and its texts, and keeps nothing for the next call.
 */
#include "libs/halvoran-capturecard/src/MagewellDeviceMac.h"

#include <algorithm>
#include <array>
#include <optional>

#include "libs/halvoran-capturecard/src/Log.h"
#include "libs/halvoran-capturecard/src/PollScope.h"

namespace HALVORAN_CAPTURECARD {
namespace {

constexpr uint8_t kInputReportId = 0x11;
// Without the report id, which `GetValue` puts in front itself: it asks for 59 bytes and hands
// back the last 58.
constexpr size_t kInputReportSize = 58;
// All four leading bytes must match: a report that begins 3, 0, 0, 0 means a signal, one that
// begins 3, 1, 0, 0 does not.
constexpr std::array<uint8_t, 4> kInputHasSignal{3, 0, 0, 0};

/// Nothing if the card was unplugged since it was listed.
std::optional<CaptureCardDeviceInfo> Describe(const USBDeviceDesc& desc) {
  USBDevice device(desc);
  if (!device.Open()) return std::nullopt;
  // Zeros remain if the request fails, and these do not match `kInputHasSignal`. The card is then
  // still listed, without a signal.
  std::array<uint8_t, kInputReportSize> report{};
  device.GetValue(kInputReportId, report);
  const auto strings = device.GetDesc();
  if (!strings) return std::nullopt;

  const bool hasSignal = std::equal(kInputHasSignal.begin(), kInputHasSignal.end(), report.begin());
  // Vendor 0x1234, product 0x00ab and serial "S1" give the id "123400ab#@#S1". The name ends in
  // the device's bus address, so it may change when the card is plugged in again, while the id
  // does not.
  CaptureCardDeviceInfo card{
      .id = device.GetMacVideoId() + kCardIdSeparator + strings->serial,
      .name = device.GetMacVideoName(*strings),
      .serial = strings->serial,
      .signalState = hasSignal ? SignalState::kSignal : SignalState::kNoSignal,
  };
  device.Close();
  return card;
}

}  // namespace

StatusCode MagewellDeviceMac::Start() {
  const auto scope = kLog.Scope();
  m_usbDeviceManager.Start();
  m_usbDeviceManager.Add("Magewell");
  return StatusCode::SUCCESS;
}

StatusCode MagewellDeviceMac::Stop() {
  const auto scope = kLog.Scope();
  m_usbDeviceManager.Stop();
  return StatusCode::SUCCESS;
}

StatusCode MagewellDeviceMac::GetDevices(std::vector<CaptureCardDeviceInfo>& devices) {
  const auto scope = PollScope();
  for (const USBDeviceDesc& desc : m_usbDeviceManager.GetDevices()) {
    // A device that cannot be described is left out, and the others are still listed.
    if (auto card = Describe(desc)) devices.push_back(std::move(*card));
  }
  return StatusCode::SUCCESS;
}

// Asks all the cards anew rather than using the latest poll. An unknown id gives false, just like
// a card without a signal.
bool MagewellDeviceMac::HasDeviceSignal(const std::string& cardId) {
  const auto scope = kLog.Scope();
  std::vector<CaptureCardDeviceInfo> cards;
  GetDevices(cards);
  const auto card = std::ranges::find(cards, cardId, &CaptureCardDeviceInfo::id);
  return card != cards.end() && card->signalState == SignalState::kSignal;
}

}  // namespace HALVORAN_CAPTURECARD
