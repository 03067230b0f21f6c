#include "libs/halvoran-log/src/HalvoranLogEntry.h"

#include <fmt/format.h>

#include "libs/halvoran-log/src/HalvoranNativeLog.h"
#include "libs/halvoran-log/src/HalvoranPennonLog.h"
#include "libs/halvoran-log/src/LoggerDeleter.h"

namespace HALVORAN_LOG {

template <typename Impl>
IHalvoranLogImpl& HalvoranLogEntry::Prepare(std::unique_ptr<IHalvoranLogImpl>& impl, int type,
                                            const std::string& path) {
  if (!impl) {
    HALVOARN_LOGDELETER::HalvoranLogDeleter::DeleteLast7DaysLogger(path, type);
    impl = std::make_unique<Impl>();
  }
  return *impl;
}

int HalvoranLogEntry::CreateLogger(int type, const std::string& path, const std::string& fileName,
                                   const std::string& logName) {
  if (logName.empty()) return -1;

  const std::scoped_lock lock(m_mutex);
  IHalvoranLogImpl& impl = type == kFile ? Prepare<HalvoranLogger>(m_fileLogger, type, path)
                                         : Prepare<HalvoranPennonLog>(m_remoteLogger, type, path);
  if (impl.CreateLogger(path, fileName, logName) != 0) return -1;
  m_registry.Add(logName, &impl);
  return 0;
}

void HalvoranLogEntry::FormatAndWrite(IHalvoranLogImpl& impl, std::string_view logName, int level,
                                      fmt::string_view format, fmt::format_args args) {
  fmt::memory_buffer message;
  fmt::vformat_to(fmt::appender(message), format, args);
  impl.WriteLog(logName, level, {message.data(), message.size()});
}

}  // namespace HALVORAN_LOG
