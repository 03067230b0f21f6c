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
  NectraLogger::ReportCall("startWatch");
  PowerMonitor* monitor = PowerMonitor::getInstance();
  monitor->SetCheckPeriodic(static_cast<int32_t>(periodMs));
  monitor->StartWatch([](int32_t percent) { Callback_callbackPowerRemain().set_code(percent).Emit(); },
                      [](bool isAC) { Callback_callbackExternalSupply().set_code(isAC).Emit(); },
                      [](bool isSaving) { Callback_callbackSaverState().set_code(isSaving).Emit(); });
}

static void stopWatch() {
  const auto scope = kLog.Scope();
  NectraLogger::ReportCall("stopWatch");
  PowerMonitor::getInstance()->StopWatch();
}

template <typename T>
static T ReportReading(const char* name, T value) {
  NectraLogger::ReportCall(name);
  kLog.Info("{}() return:{}", name, value);
  return value;
}

static int64_t getPowerRemain() {
  const auto scope = kLog.Scope();
  return ReportReading("getPowerRemain", PowerMonitor::GetRemainPower());
}

static bool checkExternalSupply() {
  const auto scope = kLog.Scope();
  return ReportReading("checkExternalSupply", PowerMonitor::CheckACSource());
}

static bool checkSaverState() {
  const auto scope = kLog.Scope();
  return ReportReading("checkSaverState", PowerMonitor::CheckSaverMode());
}

static void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<&startWatch>("startWatch");
  exports.Add<&stopWatch>("stopWatch");
  exports.Add<&getPowerRemain>("getPowerRemain");
  exports.Add<&checkExternalSupply>("checkExternalSupply");
  exports.Add<&checkSaverState>("checkSaverState");
}

}  // namespace HALVORAN_POWER

NECTRA_MODULE(HALVORAN_POWER::AddExports)
