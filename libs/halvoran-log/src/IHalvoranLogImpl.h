#pragma once

#include <string>
#include <string_view>

namespace HALVORAN_LOG {

enum LogSeverity : int { kTrace = 1, kDebug, kInfo, kWarning, kError, kCritical };

/// Stands in for an empty file name or logger name.
inline constexpr std::string_view gLogName = "PCSDK";

inline std::string_view OrDefault(std::string_view name) { return name.empty() ? gLogName : name; }

/// Every file of the library starts with this.
inline constexpr std::string_view kFilePrefix = "halvoran-";

/// A way of keeping log lines. Any thread may write, also while a logger is being created.
class IHalvoranLogImpl {
 public:
  virtual ~IHalvoranLogImpl() = default;

  /// 0 when the logger is ready, -1 otherwise. A logger that exists stays as it is.
  virtual int CreateLogger(const std::string& path, const std::string& fileName,
                           const std::string& logName) = 0;

  virtual void WriteLog(std::string_view logName, int level, std::string_view message) = 0;
};

}  // namespace HALVORAN_LOG
