#pragma once

#include <memory>
#include <mutex>

#include "libs/halvoran-log/src/IHalvoranLogImpl.h"

namespace spdlog {
class logger;
namespace level {
enum level_enum : int;
}
}  // namespace spdlog

namespace HALVORAN_LOG {

/// The file logger: one text file per file name and local date, which every logger of that file name shares.
/// Lines of level info and above are flushed as they are written, debug lines within two seconds or when a
/// fatal signal arrives, and trace lines are dropped.
class HalvoranLogger final : public IHalvoranLogImpl {
 public:
  /// Installs the handler that flushes on a fatal signal, and starts the periodic flush.
  HalvoranLogger();

  /// `createLogger` with the usual line layout, at debug.
  int CreateLogger(const std::string& path, const std::string& fileName, const std::string& logName) override;

  /// 0 or -1. `fileName` may lead into a subfolder of `path`; an empty `pattern` is the usual layout. A
  /// logger that exists keeps its file, level and layout. A folder that another user could tamper with is
  /// refused.
  int createLogger(const std::string& path, const std::string& fileName, const std::string& logName,
                   const std::string& pattern, const std::string& levelName);

  void WriteLog(std::string_view logName, int level, std::string_view message) override;

  /// "trace", "debug", "info", "warning", "error", "critical" or "off", in any case; anything else is info.
  static spdlog::level::level_enum getMsgLevel(std::string_view levelName);

  /// The logger of that name, or else the one named "PCSDK"; empty when neither exists.
  static std::shared_ptr<spdlog::logger> getLogger(std::string_view logName);

  /// A positive number of seconds starts the periodic flush, which runs every two seconds whatever the
  /// number; 0 or less does nothing.
  void setLogFlushFreq(const int& seconds);

 private:
  std::mutex m_mutex;  ///< Serialises creation and changes of the flush.
};

}  // namespace HALVORAN_LOG
