#pragma once

#include <optional>
#include <source_location>

#include "libs/halvoran-capturecard/src/Log.h"

namespace HALVORAN_CAPTURECARD {

/// The card poll runs every 1200 ms for as long as the process lives, and an idle machine finds the same
/// cards every time. While a `QuietPoll` lives on a thread, the operations that the poll reaches write no
/// entry and exit lines there; the poll itself writes its lines only when it found something new.
class [[nodiscard]] QuietPoll {
 public:
  QuietPoll() : m_wasQuiet(std::exchange(t_isQuiet, true)) {}
  ~QuietPoll() { t_isQuiet = m_wasQuiet; }
  QuietPoll(const QuietPoll&) = delete;
  QuietPoll& operator=(const QuietPoll&) = delete;

  static bool IsQuiet() { return t_isQuiet; }

 private:
  static inline thread_local bool t_isQuiet = false;
  bool m_wasQuiet;
};

/// `kLog.Scope()` for an operation that the poll reaches: nothing inside a `QuietPoll`.
inline std::optional<HALVORAN_LOG::ScopedFuncLogger> PollScope(
    std::source_location caller = std::source_location::current()) {
  if (QuietPoll::IsQuiet()) return std::nullopt;
  return std::optional<HALVORAN_LOG::ScopedFuncLogger>(std::in_place, kLogName, caller.function_name());
}

}  // namespace HALVORAN_CAPTURECARD
