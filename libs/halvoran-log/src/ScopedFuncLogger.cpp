#include "libs/halvoran-log/src/ScopedFuncLogger.h"

#include "libs/halvoran-log/src/HalvoranLogEntry.h"
#include "platform/base/include/Clock.h"

namespace HALVORAN_LOG {

ScopedFuncLogger::ScopedFuncLogger(std::string_view logName, std::string_view function)
    : m_startMs(platform::MonotonicMs()) {
  // Copies only for a logger that writes, so that a guard on any other costs no allocation.
  if (!LogFront().Knows(logName)) return;
  m_logName = logName;
  m_function = function;
  LogFront().writeLog(m_logName, kInfo, "entry {}", m_function);
}

ScopedFuncLogger::~ScopedFuncLogger() {
  if (m_logName.empty()) return;
  LogFront().writeLog(m_logName, kInfo, "exit {}, cost : {}", m_function,
                      platform::MonotonicMs() - m_startMs);
}

}  // namespace HALVORAN_LOG
