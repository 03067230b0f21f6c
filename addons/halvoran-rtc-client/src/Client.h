#pragma once

#include <string>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-log/src/Logger.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_RTC_CLIENT {

/// Who this process is in the logs, as JavaScript has named it. JavaScript thread only.
struct Client {
  std::string clientID;
  std::string logName;
};

inline Client& ThisClient() {
  platform::main_queue::RequireMainThread();
  return *HALVORAN_COMMON::Singleton<Client>::GetInstance();
}

inline HALVORAN_LOG::Logger ClientLog() { return HALVORAN_LOG::Logger(ThisClient().logName); }

/// For what goes wrong with frames, throttled.
inline constexpr HALVORAN_LOG::Logger kFrameLog{"RTC_CLIENT"};

}  // namespace HALVORAN_RTC_CLIENT
