#include "addons/halvoran-crashnotify/src/CrashNotifyServer.h"

#include "addons/halvoran-crashnotify/src/CrashQueue.h"
#include "libs/halvoran-crash-dump/src/CrashDump.h"

namespace HALVORAN_CRASHNOTIFY {

void CrashNotifyServer::installServerCrashNotify() {
  // The secret is found, and made if need be, now rather than in the handler.
  CrashQueue::Prepare();
  CrashQueue::Open();
  HALVORAN_CRASH_DUMP::installCrashHandler(/*directory=*/"", /*dumpCrash=*/false, [] {
    if (const auto queue = CrashQueue::Open()) queue->Send();
  });
}

}  // namespace HALVORAN_CRASHNOTIFY
