#include "libs/halvoran-log/src/ScopedFuncLogger.h"

#include "libs/halvoran-log/src/HalvoranLogEntry.h"
#include "platform/base/include/Clock.h"

namespace HALVORAN_LOG {

ScopedFuncLogger::ScopedFuncLogger(std::string_view logName, std::string_view function)
    : m_function(function), m_logName(logName), m_startMs(platform::MonotonicMs()) {
  LogFront().writeLog(m_logName, kInfo, "entry {}", m_function);
}

ScopedFuncLogger::~ScopedFuncLogger() {
  LogFront().writeLog(m_logName, kInfo, "exit {}, cost : {}", m_function,
                      platform::MonotonicMs() - m_startMs);
}

}  // namespace HALVORAN_LOG
