#include "addons/halvoran-power/src/Log.h"
#include "addons/halvoran-power/src/PowerMonitor.h"
#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"

namespace HALVORAN_POWER {

using nectra::NectraLogger;

NECTRA_EVENT(Callback_callbackPowerRemain, "CALLBACK_POWER_REMAIN", (int64_t, code));
NECTRA_EVENT(Callback_callbackExternalSupply, "CALLBACK_EXTERNAL_SUPPLY", (bool, code));
NECTRA_EVENT(Callback_callbackSaverState, "CALLBACK_SAVER_STATE", (bool, code));

// The log names these functions by their signatures, so they stay out of an unnamed namespace.

static int init(const std::string& logPath, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  kLog.Create(logVersion, logPath, "POWER");
  const auto scope = kLog.Scope();
  NectraLogger::GetInstance()->LogInfoSync(
      {{"moduleName", "power"}, {"apiName", "init"}, {"LogPath", logPath}});
  return 0;
}

static void startWatch(int64_t periodMs) {
  const auto scope = kLog.Scope();
  PowerMonitor* monitor = PowerMonitor::getInstance();
  monitor->SetCheckPeriodic(static_cast<int32_t>(periodMs));
  monitor->StartWatch([](int32_t percent) { Callback_callbackPowerRemain().set_code(percent).Emit(); },
                      [](bool isAC) { Callback_callbackExternalSupply().set_code(isAC).Emit(); },
                      [](bool isSaving) { Callback_callbackSaverState().set_code(isSaving).Emit(); });
}

static void stopWatch() {
  const auto scope = kLog.Scope();
  PowerMonitor::getInstance()->StopWatch();
}

template <typename T>
static T LogReading(const char* name, T value) {
  kLog.Info("{}() return:{}", name, value);
  return value;
}

static int64_t getPowerRemain() {
  const auto scope = kLog.Scope();
  return LogReading("getPowerRemain", PowerMonitor::GetRemainPower());
}

static bool checkExternalSupply() {
  const auto scope = kLog.Scope();
  return LogReading("checkExternalSupply", PowerMonitor::CheckACSource());
}

static bool checkSaverState() {
  const auto scope = kLog.Scope();
  return LogReading("checkSaverState", PowerMonitor::CheckSaverMode());
}

static void AddExports(nectra::Exports& exports) {
  using nectra::Report;
  // init reports itself, since its report names the module first.
  exports.Add<&init>("init");
  exports.Add<&startWatch>("startWatch", {}, Report::kCall);
  exports.Add<&stopWatch>("stopWatch", {}, Report::kCall);
  exports.Add<&getPowerRemain>("getPowerRemain", {}, Report::kCall);
  exports.Add<&checkExternalSupply>("checkExternalSupply", {}, Report::kCall);
  exports.Add<&checkSaverState>("checkSaverState", {}, Report::kCall);
}

}  // namespace HALVORAN_POWER

NECTRA_MODULE(HALVORAN_POWER::AddExports, HALVORAN_POWER::kLog)
