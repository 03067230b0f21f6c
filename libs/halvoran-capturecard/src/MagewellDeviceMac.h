#pragma once

#include "libs/halvoran-capturecard/src/ICaptureCardAdapter.h"
#include "libs/halvoran-capturecard/src/USBDeviceManager.h"

namespace HALVORAN_CAPTURECARD {

/// Finds Magewell's cards on the USB bus, and asks each whether its input carries a signal. A card that does
/// not say has none.
class MagewellDeviceMac {
 public:
  StatusCode Start();
  StatusCode Stop();

  /// Appends the attached cards.
  StatusCode GetDevices(std::vector<CaptureCardDeviceInfo>& devices);
  bool HasDeviceSignal(const std::string& cardId);

 private:
  USBDeviceManager m_usbDeviceManager;
};

}  // namespace HALVORAN_CAPTURECARD
