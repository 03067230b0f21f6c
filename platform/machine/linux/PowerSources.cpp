#include "platform/machine/include/PowerSources.h"

#include <algorithm>
#include <limits>

#include "platform/machine/linux/Sysfs.h"

namespace platform::machine {
namespace {

PowerSource WithCharge(int64_t current, int64_t max) {
  max = std::clamp<int64_t>(max, 0, std::numeric_limits<int32_t>::max());
  // A battery that has just been charged may hold more than it last measured as full.
  return {static_cast<int32_t>(std::clamp<int64_t>(current, 0, max)), static_cast<int32_t>(max)};
}

/// A battery counts energy or charge, or only states a percentage.
PowerSource ReadCharge(const SysfsDevice& battery) {
  for (const auto& [now, full] : {std::pair("energy_now", "energy_full"), {"charge_now", "charge_full"}}) {
    const auto current = battery.Number(now);
    const auto max = battery.Number(full);
    if (current && max) return WithCharge(*current, *max);
  }
  const auto percent = battery.Number("capacity");
  return percent ? WithCharge(*percent, 100) : PowerSource();
}

}  // namespace

std::vector<PowerSource> ListPowerSources() {
  std::vector<SysfsDevice> batteries;
  std::optional<bool> chargerOnline;
  for (SysfsDevice& supply : SysfsDevice::ListClass("power_supply")) {
    if (supply.Text("scope") == "Device") continue;
    if (supply.Text("type") == "Battery") {
      if (supply.Number("present") != 0) batteries.push_back(std::move(supply));
    } else if (const auto online = supply.Number("online")) {
      chargerOnline = chargerOnline == true || *online != 0;
    }
  }

  std::vector<PowerSource> sources;
  for (const SysfsDevice& battery : batteries) {
    PowerSource& source = sources.emplace_back(ReadCharge(battery));
    // Where the charger is not listed, only the battery's state tells of it.
    source.onExternalPower = chargerOnline ? *chargerOnline : battery.Text("status") != "Discharging";
  }
  return sources;
}

}  // namespace platform::machine
