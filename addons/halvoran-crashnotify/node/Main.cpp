#include "addons/halvoran-crashnotify/src/CrashNotifyClient.h"
#include "addons/halvoran-crashnotify/src/CrashNotifyServer.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_CRASHNOTIFY {
namespace {

using HALVORAN_COMMON::Singleton;

enum class CrashNotifyPlatform : int32_t { kUnsupported = 2 };

NECTRA_EVENT(Callback_crashNotify, "CRASH_NOTIFY", (bool, bCrash));

/// What both functions answer, whatever they did.
constexpr int kResult = -1;

int setServerCrashNotify(CrashNotifyPlatform platform) {
  if (platform != CrashNotifyPlatform::kUnsupported) CrashNotifyServer::installServerCrashNotify();
  return kResult;
}

int setClientCrashNotify(CrashNotifyPlatform platform) {
  if (platform != CrashNotifyPlatform::kUnsupported) {
    Singleton<CrashNotifyClient>::GetInstance()->installClientCrashNotify(
        [](bool crashed) { Callback_crashNotify().set_bCrash(crashed).Emit(); });
  }
  return kResult;
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&setServerCrashNotify>("setServerCrashNotify");
  exports.Add<&setClientCrashNotify>("setClientCrashNotify");
}

}  // namespace
}  // namespace HALVORAN_CRASHNOTIFY

NECTRA_MODULE(HALVORAN_CRASHNOTIFY::AddExports)
