#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace HALVORAN_LOG {

/// Writes a function's entry when made, and its exit with the milliseconds spent when destroyed.
/// It keeps copies of both texts, so either may be a temporary. A logger that does not exist when the guard
/// is made gets neither line.
class [[nodiscard]] ScopedFuncLogger {
 public:
  ScopedFuncLogger(std::string_view logName, std::string_view function);
  ~ScopedFuncLogger();
  ScopedFuncLogger(const ScopedFuncLogger&) = delete;
  ScopedFuncLogger& operator=(const ScopedFuncLogger&) = delete;

 private:
  std::string m_function;
  std::string m_logName;
  int64_t m_startMs;
};

}  // namespace HALVORAN_LOG
