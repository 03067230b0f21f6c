#pragma once

#include <cstdint>
#include <string_view>

namespace HALVORAN_LOG {

/// Writes a function's entry when made, and its exit with the milliseconds spent when destroyed.
/// Both texts must outlive the guard.
class [[nodiscard]] ScopedFuncLogger {
 public:
  ScopedFuncLogger(std::string_view logName, std::string_view function);
  ~ScopedFuncLogger();
  ScopedFuncLogger(const ScopedFuncLogger&) = delete;
  ScopedFuncLogger& operator=(const ScopedFuncLogger&) = delete;

 private:
  std::string_view m_function;
  std::string_view m_logName;
  int64_t m_startMs;
};

}  // namespace HALVORAN_LOG
