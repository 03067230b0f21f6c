#include <unistd.h>

#include <cstdio>

#include "addons/halvoran-rtc-client/src/Client.h"
#include "addons/halvoran-rtc-client/src/FrameReader.h"
#include "addons/halvoran-rtc-client/src/Records.h"
#include "libs/halvoran-common/src/ProcessTitle.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_RTC_CLIENT {
namespace {

FrameReader& Reader() { return *HALVORAN_COMMON::Singleton<FrameReader>::GetInstance(); }

void setConfig(const std::string& clientId) {
  ClientLog().Info("setConfig - id: {}", clientId);
  ThisClient().clientID = clientId;
}

std::vector<VideoFrame> getVideoFrames() { return Reader().getVideoFrames(); }

void doUpdateShareMemory(ShareMemoryOperation op, const std::vector<ShareMemoryDiff>& diffs) {
  Reader().doUpdateShareMemory(op, diffs);
}

int setProcessTitle(const std::string& title) {
  ClientLog().Info("setProcessTitle - client ID: {}, title: {}", ThisClient().clientID, title);
  return HALVORAN_COMMON::set_process_title(title.c_str());
}

std::string getProcessTitle() {
  ClientLog().Info("CLIENT ID: {} - getProcessTitle", ThisClient().clientID);
  return HALVORAN_COMMON::process_title();
}

int initNativeLogger(const std::string& name, const std::string& logPath,
                     HALVORAN_LOG::PCSDKLogVersion version) {
  if (HALVORAN_LOG::Logger(name).Create(version, logPath, name) != 0) {
    std::puts("initNativeLogger failed");
    std::fflush(stdout);
    return -1;
  }
  ThisClient().logName = name;
  ClientLog().Info("initClient - id: {}", ThisClient().clientID);
  kFrameLog.Create(version, logPath, "RTC_CLIENT");
  kFrameLog.Info("initClient - process id:{}", getpid());
  return 0;
}

int nativeLog(LogLevel level, const std::string& message) {
  ClientLog().Write(SeverityOf(level), "{}", message);
  return 0;
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&setConfig>("setConfig");
  exports.Add<&getVideoFrames>("getVideoFrames");
  exports.Add<&doUpdateShareMemory>("doUpdateShareMemory");
  exports.Add<&setProcessTitle>("setProcessTitle");
  exports.Add<&getProcessTitle>("getProcessTitle");
  exports.Add<&initNativeLogger>("initNativeLogger");
  exports.Add<&nativeLog>("nativeLog");
}

}  // namespace
}  // namespace HALVORAN_RTC_CLIENT

NECTRA_MODULE(HALVORAN_RTC_CLIENT::AddExports, HALVORAN_RTC_CLIENT::kFrameLog)
