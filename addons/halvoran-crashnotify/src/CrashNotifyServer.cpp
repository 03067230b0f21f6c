#include "addons/halvoran-crashnotify/src/CrashNotifyServer.h"

#include "addons/halvoran-crashnotify/src/CrashQueue.h"
#include "libs/halvoran-crash-dump/src/CrashDump.h"

namespace HALVORAN_CRASHNOTIFY {

void CrashNotifyServer::installServerCrashNotify() {
  HALVORAN_CRASH_DUMP::installCrashHandler(/*directory=*/"", /*dumpCrash=*/false, [] {
    if (const auto queue = CrashQueue::Open()) queue->Send();
  });
}

}  // namespace HALVORAN_CRASHNOTIFY
