#include "addons/halvoran-power/src/PowerMonitor.h"

#include "addons/halvoran-power/src/Log.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "platform/machine/include/PowerSources.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_POWER {
namespace {

using platform::machine::ListPowerSources;
using PowerSources = std::vector<platform::machine::PowerSource>;

int32_t getRemainPowerPercent(const PowerSources& sources) {
  if (sources.empty()) return 100;
  const auto& battery = sources.front();
  if (battery.maxCapacity == 0) return 0;
  // In integers, since 29.0 / 100 * 100 falls just short of 29.
  return static_cast<int32_t>(int64_t{battery.currentCapacity} * 100 / battery.maxCapacity);
}

bool isPowerSourceAC(const PowerSources& sources) {
  return sources.empty() || sources.front().onExternalPower;
}

}  // namespace

PowerMonitor* PowerMonitor::getInstance() {
  platform::main_queue::RequireMainThread();
  return HALVORAN_COMMON::Singleton<PowerMonitor>::GetInstance();
}

int32_t PowerMonitor::GetRemainPower() {
  platform::main_queue::RequireMainThread();
  return getRemainPowerPercent(ListPowerSources());
}

bool PowerMonitor::CheckACSource() {
  platform::main_queue::RequireMainThread();
  return isPowerSourceAC(ListPowerSources());
}

void PowerMonitor::StartWatch(std::function<void(int32_t)> onPowerRemain,
                              std::function<void(bool)> onExternalSupply,
                              const std::function<void(bool)>& onSaverState) {
  platform::main_queue::RequireMainThread();
  if (m_watching) return;
  m_watching = true;
  m_onPowerRemain = std::move(onPowerRemain);
  m_onExternalSupply = std::move(onExternalSupply);

  const PowerSources sources = ListPowerSources();
  m_lastPercent = getRemainPowerPercent(sources);
  m_lastAC = isPowerSourceAC(sources);
  m_onPowerRemain(m_lastPercent);
  m_onExternalSupply(m_lastAC);
  onSaverState(CheckSaverMode());  // which never changes

  const std::chrono::milliseconds period(m_periodMs);
  if (m_periodMs > 0) m_timer.StartRepeating(period, [this] { InvokeCallback(); });
  if (m_periodMs == 0) m_timer.StartOnce(period, [this] { InvokeCallback(); });
}

void PowerMonitor::StopWatch() {
  platform::main_queue::RequireMainThread();
  m_watching = false;
  m_timer.Stop();
}

void PowerMonitor::InvokeCallback() {
  const PowerSources sources = ListPowerSources();
  if (const int32_t percent = getRemainPowerPercent(sources); percent != m_lastPercent) {
    kLog.Info("PowerMonitor::InvokeCallback() dRemain:{}", percent);
    m_lastPercent = percent;
    m_onPowerRemain(percent);
  }
  if (const bool isAC = isPowerSourceAC(sources); isAC != m_lastAC) {
    kLog.Info("PowerMonitor::InvokeCallback() bChange:{}", isAC);
    m_lastAC = isAC;
    m_onExternalSupply(isAC);
  }
}

}  // namespace HALVORAN_POWER
