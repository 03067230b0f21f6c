#include <fmt/core.h>

#include "addons/halvoran-echotest/src/EchoTest.h"
#include "addons/halvoran-echotest/src/Records.h"
#include "libs/halvoran-crash-dump/src/CrashDump.h"
#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"

namespace HALVORAN_ECHOTEST {
namespace {

NECTRA_EVENT(Callback_echoTestResult, "ECHO_TEST_RESULT", (EchoTestStatus, errCode),
             (EchoTestDetailedInfo, detailedInfo));

using nectra::NectraLogger;

void EmitResult(const EchoTestStatus& status, const EchoTestDetailedInfo& info) {
  NectraLogger::ReportCall("echoTestResult", {{"errCode", std::to_string(static_cast<int>(status))},
                                              {"maxNoise", fmt::format("{:.6f}", info.maxNoiseValue)},
                                              {"maxResidual", fmt::format("{:.6f}", info.maxResidualValue)}});
  Callback_echoTestResult().set_errCode(status).set_detailedInfo(info).Emit();
}

void init(const std::string& logPath, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  kLog.Create(logVersion, logPath);
  HALVORAN_CRASH_DUMP::InstallCrashHandler(logPath, /*dumpCrash=*/true);
  EchoTest::getInstance()->initManager(logPath, logVersion);
}

EchoTestErrno startEchoTest(const std::string& beepFile, const std::string& muteFile) {
  const auto scope = kLog.Scope();
  return EchoTest::getInstance()->startEchoTest(beepFile, muteFile, EmitResult);
}

EchoTestErrno stopEchoTest() {
  const auto scope = kLog.Scope();
  return EchoTest::getInstance()->stopEchoTest();
}

void AddExports(nectra::Exports& exports) {
  using nectra::Report;
  exports.Add<&init>("init", {"logPath"}, Report::kCall);
  exports.Add<&startEchoTest>("startEchoTest", {"beepFile", "muteFile"}, Report::kCall);
  exports.Add<&stopEchoTest>("stopEchoTest", {}, Report::kCall);
}

}  // namespace
}  // namespace HALVORAN_ECHOTEST

NECTRA_MODULE(HALVORAN_ECHOTEST::AddExports, HALVORAN_ECHOTEST::kLog)
