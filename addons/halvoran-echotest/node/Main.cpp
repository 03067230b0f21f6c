#include <fmt/core.h>

#include "addons/halvoran-echotest/node/Records.h"
#include "addons/halvoran-echotest/src/EchoTest.h"
#include "libs/halvoran-crash-dump/src/CrashDump.h"
#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"

namespace HALVORAN_ECHOTEST {
namespace {

NECTRA_EVENT(Callback_echoTestResult, "ECHO_TEST_RESULT", (EchoTestStatus, errCode),
             (EchoTestDetailedInfo, detailedInfo));

void Report(const nectra::ApiReport& report) { nectra::NectraLogger::GetInstance()->LogInfoSync(report); }

void EmitResult(const EchoTestStatus& status, const EchoTestDetailedInfo& info) {
  Report({{"apiName", "echoTestResult"},
          {"errCode", std::to_string(static_cast<int>(status))},
          {"maxNoise", fmt::format("{:.6f}", info.maxNoiseValue)},
          {"maxResidual", fmt::format("{:.6f}", info.maxResidualValue)}});
  Callback_echoTestResult().set_errCode(status).set_detailedInfo(info).Emit();
}

void init(const std::string& logPath, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  Report({{"apiName", "init"}, {"logPath", logPath}});
  kLog.Create(logVersion, logPath);
  HALVORAN_CRASH_DUMP::InstallCrashHandler(logPath, /*dumpCrash=*/true);
  EchoTest::getInstance()->initManager(logPath, logVersion);
}

EchoTestErrno startEchoTest(const std::string& beepFile, const std::string& muteFile) {
  const auto scope = kLog.Scope();
  Report({{"apiName", "startEchoTest"}, {"beepFile", beepFile}, {"muteFile", muteFile}});
  return EchoTest::getInstance()->startEchoTest(beepFile, muteFile, EmitResult);
}

EchoTestErrno stopEchoTest() {
  const auto scope = kLog.Scope();
  Report({{"apiName", "stopEchoTest"}});
  return EchoTest::getInstance()->stopEchoTest();
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<&startEchoTest>("startEchoTest");
  exports.Add<&stopEchoTest>("stopEchoTest");
}

}  // namespace
}  // namespace HALVORAN_ECHOTEST

NECTRA_MODULE(HALVORAN_ECHOTEST::AddExports)
