#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "libs/halvoran-log/src/HalvoranLogEntry.h"
#include "libs/halvoran-log/src/ScopedFuncLogger.h"

namespace HALVORAN_LOG {

/// A component's logger. It is only a name, so it is declared once and used from any thread at any time:
///
///     inline constexpr HALVORAN_LOG::Logger kLog{"VIDEO"};
///
///     kLog.Create(logVersion, logDir);
///     const auto scope = kLog.Scope();
///     kLog.Info("opened {}", id);
class Logger {
 public:
  template <typename... Args>
  using Format = fmt::format_string<const Args&...>;

  explicit constexpr Logger(std::string_view name) : m_name(name) {}

  /// 0 or -1. Lines written before this has succeeded are dropped.
  int Create(int logVersion, const std::string& path, const std::string& fileName = {}) const {
    return LogFront().CreateLogger(logVersion, path, fileName, std::string(m_name));
  }

  /// Logs the entry and the exit of the calling function under its full signature.
  ScopedFuncLogger Scope(std::source_location caller = std::source_location::current()) const {
    return {m_name, caller.function_name()};
  }

  /// The same under a fixed text, for a function that readers of the logs know by that text.
  ScopedFuncLogger Scope(const char* function) const { return {m_name, function}; }

  template <typename... Args>
  void Write(int level, Format<Args...> format, const Args&... args) const {
    LogFront().writeLog(m_name, level, format, args...);
  }

  template <typename... Args>
  void Trace(Format<Args...> format, const Args&... args) const {
    Write(kTrace, format, args...);
  }

  template <typename... Args>
  void Debug(Format<Args...> format, const Args&... args) const {
    Write(kDebug, format, args...);
  }

  template <typename... Args>
  void Info(Format<Args...> format, const Args&... args) const {
    Write(kInfo, format, args...);
  }

  template <typename... Args>
  void Warning(Format<Args...> format, const Args&... args) const {
    Write(kWarning, format, args...);
  }

  template <typename... Args>
  void Error(Format<Args...> format, const Args&... args) const {
    Write(kError, format, args...);
  }

  template <typename... Args>
  void Critical(Format<Args...> format, const Args&... args) const {
    Write(kCritical, format, args...);
  }

 private:
  std::string_view m_name;
};

}  // namespace HALVORAN_LOG
