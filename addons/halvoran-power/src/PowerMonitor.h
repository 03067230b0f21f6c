#pragma once

#include <cstdint>
#include <functional>

#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_POWER {

/// Reads the state of the machine's first battery, and reports its changes. A machine without a battery is
/// full and on external power. JavaScript thread only.
class PowerMonitor {
 public:
  static PowerMonitor* getInstance();

  /// In percent, rounded down.
  static int32_t GetRemainPower();
  static bool CheckACSource();
  static bool CheckSaverMode() { return false; }

  /// For the next watch that starts. With 0 it checks once, and with less never.
  void SetCheckPeriodic(int32_t periodMs) {
    platform::main_queue::RequireMainThread();
    m_periodMs = periodMs;
  }

  /// Reports all three values at once, and from then on their changes. Does nothing during a watch.
  void StartWatch(std::function<void(int32_t)> onPowerRemain, std::function<void(bool)> onExternalSupply,
                  const std::function<void(bool)>& onSaverState);
  void StopWatch();

 private:
  void InvokeCallback();

  int32_t m_lastPercent = 0;
  bool m_lastAC = false;
  bool m_watching = false;
  platform::main_queue::Timer m_timer;
  int32_t m_periodMs = 1000;
  std::function<void(int32_t)> m_onPowerRemain;
  std::function<void(bool)> m_onExternalSupply;
};

}  // namespace HALVORAN_POWER
