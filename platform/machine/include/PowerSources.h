#pragma once

#include <cstdint>
#include <vector>

namespace platform::machine {

/// A battery that powers the machine itself, unlike that of a mouse or a headset.
struct PowerSource {
  /// In one unit, whichever the battery uses, and 0 where unknown. The first never exceeds the second.
  int32_t currentCapacity = 0;
  int32_t maxCapacity = 0;
  bool onExternalPower = false;
};

/// The state right now, the machine's first battery first. Any thread.
std::vector<PowerSource> ListPowerSources();

}  // namespace platform::machine
