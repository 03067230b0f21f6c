#include "libs/halvoran-log/src/HalvoranLogEntry.h"

#include <fmt/format.h>

#include "libs/halvoran-log/src/HalvoranNativeLog.h"
#include "libs/halvoran-log/src/HalvoranPennonLog.h"
#include "libs/halvoran-log/src/LogFolder.h"
#include "libs/halvoran-log/src/LoggerDeleter.h"
#include "platform/base/include/OutsideText.h"

namespace HALVORAN_LOG {

int HalvoranLogEntry::CreateLogger(int type, const std::string& path, const std::string& fileName,
                                   const std::string& logName) {
  if (logName.empty()) return -1;

  const std::scoped_lock lock(m_mutex);
  const bool isFile = type == kFile;
  // Each kind's cleanup runs once, on the first folder that passes the check, before the logger is made; it
  // is not repeated when that fails.
  if (bool& cleaned = isFile ? m_fileLogsCleaned : m_remoteLogsCleaned; !cleaned) {
    if (std::optional<LogFolder> folder = PrepareLogFolder(path)) {
      deleteExpiredLogs(type, folder->folder.Descriptor());
      cleaned = true;
    }
  }
  return isFile ? initNativeLogger(path, fileName, logName) : initPennonLogger(path, fileName, logName);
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

void HalvoranLogEntry::deleteExpiredLogs(const int& type, int folder) {
  HALVOARN_LOGDELETER::HalvoranLogDeleter::DeleteLast7DaysLogger(folder, type);
}

void HalvoranLogEntry::FormatAndWrite(IHalvoranLogImpl& impl, std::string_view logName, int level,
                                      fmt::string_view format, fmt::format_args args) {
  fmt::memory_buffer message;
  fmt::vformat_to(fmt::appender(message), format, args);
  // What came from outside (a title, a device name, a uid) can neither end the line nor forge another.
  const std::string_view line(message.data(), message.size());
  if (platform::IsLogText(line)) return impl.WriteLog(logName, level, line);
  impl.WriteLog(logName, level, platform::Escaped(line));
}

}  // namespace HALVORAN_LOG
