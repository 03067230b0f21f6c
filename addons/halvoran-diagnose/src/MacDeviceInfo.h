#pragma once

#include "addons/halvoran-diagnose/src/DeviceInfo.h"
#include "platform/machine/include/Identity.h"

namespace HALVORAN_DIAGNOSE {

/// Fills the record from the network interfaces and the firmware. Each failure writes one error line.
class MacDeviceInfo final : public DeviceInfo {
  using Firmware = platform::machine::Firmware;

  void solve() override;

  void readMAC();
  void readSerial(const std::optional<Firmware>& firmware);
  void readModel(const std::optional<Firmware>& firmware);
  void readSKU(const std::optional<Firmware>& firmware);
  void readManufacturer();
};

}  // namespace HALVORAN_DIAGNOSE
