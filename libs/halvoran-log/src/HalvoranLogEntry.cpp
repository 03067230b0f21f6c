#include "libs/halvoran-log/src/HalvoranLogEntry.h"

#include <fmt/format.h>

#include "libs/halvoran-log/src/HalvoranNativeLog.h"
#include "libs/halvoran-log/src/HalvoranPennonLog.h"
#include "libs/halvoran-log/src/LoggerDeleter.h"
#include "platform/base/include/OutsideText.h"

namespace HALVORAN_LOG {

int HalvoranLogEntry::CreateLogger(int type, const std::string& path, const std::string& fileName,
                                   const std::string& logName) {
  if (logName.empty()) return -1;

  const std::scoped_lock lock(m_mutex);
  // Each kind's cleanup runs once, before its implementation is made, and is not repeated when that fails.
  if (type == kFile) {
    if (!m_fileLogger) deleteExpiredLogs(type, path);
    return initNativeLogger(path, fileName, logName);
  }
  if (!m_remoteLogger) deleteExpiredLogs(type, path);
  return initPennonLogger(path, fileName, logName);
}

int HalvoranLogEntry::initNativeLogger(const std::string& path, const std::string& fileName,
                                       const std::string& logName) {
  if (!m_fileLogger) m_fileLogger = std::make_unique<HalvoranLogger>();
  return Register(*m_fileLogger, path, fileName, logName);
}

int HalvoranLogEntry::initPennonLogger(const std::string& path, const std::string& fileName,
                                       const std::string& logName) {
  if (!m_remoteLogger) m_remoteLogger = std::make_unique<HalvoranPennonLog>();
  return Register(*m_remoteLogger, path, fileName, logName);
}

int HalvoranLogEntry::Register(IHalvoranLogImpl& impl, const std::string& path, const std::string& fileName,
                               const std::string& logName) {
  if (impl.CreateLogger(path, fileName, logName) != 0) return -1;
  m_registry.Add(logName, &impl);
  return 0;
}

void HalvoranLogEntry::deleteExpiredLogs(const int& type, const std::string& path) {
  HALVOARN_LOGDELETER::HalvoranLogDeleter::DeleteLast7DaysLogger(path, type);
}

void HalvoranLogEntry::FormatAndWrite(IHalvoranLogImpl& impl, std::string_view logName, int level,
                                      fmt::string_view format, fmt::format_args args) {
  fmt::memory_buffer message;
  fmt::vformat_to(fmt::appender(message), format, args);
  // What came from outside (a title, a device name, a uid) can neither end the line nor forge another.
  const std::string_view line(message.data(), message.size());
  if (platform::IsPlainText(line)) return impl.WriteLog(logName, level, line);
  impl.WriteLog(logName, level, platform::Escaped(line));
}

}  // namespace HALVORAN_LOG
