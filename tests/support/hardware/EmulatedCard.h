#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/hardware/Testbed.h"

namespace support {

/// A USB capture card as libusb meets it: descriptors, strings and the input-signal report, on an
/// interface that the kernel's HID driver holds at first. It is plugged in for as long as it lives; when it
/// ends, its removal is announced, and it stays in place for a program that may still have it open.
/// Its picture and sound come from a test camera and a microphone whose ids match the card's.
class EmulatedCard {
 public:
  static constexpr uint32_t kSignal = 3;
  static constexpr uint32_t kNoSignal = 1;

  struct Options {
    std::string serial;
    /// The first word of the input-signal report.
    uint32_t input = kNoSignal;
    std::string manufacturer = "Magewell";
    std::string product = "USB Capture HDMI";
  };

  EmulatedCard(Testbed& testbed, Options options);
  ~EmulatedCard();
  EmulatedCard(const EmulatedCard&) = delete;
  EmulatedCard& operator=(const EmulatedCard&) = delete;

  /// With no value, the card leaves requests for the report unanswered.
  void SetInput(std::optional<uint32_t> input);

  /// Whether the kernel's HID driver holds the card's interface, as it does until a program takes it.
  bool HasKernelDriver() const;

  /// As the capture-card library gives them.
  std::string Id() const;
  std::string Name() const;

 private:
  class Firmware;

  std::string Node() const;
  std::string DevicePath() const;

  Testbed& m_testbed;
  const Options m_options;
  const int m_address;
  const std::shared_ptr<Firmware> m_firmware;  // shared with umockdev's thread
};

}  // namespace support
