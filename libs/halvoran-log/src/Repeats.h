#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace HALVORAN_LOG {

/// Holds back a line that only repeats the lines before it, as a peer can make us write one as fast as it
/// likes. The first few of a run are written; after them one in five seconds, each with the count of those
/// held back since the last one written, and so is the first different line. One thread at a time.
class Repeats {
 public:
  static constexpr uint64_t kWrittenInARow = 10;
  static constexpr int64_t kIntervalMs = 5000;

  /// Whether a line of `text` made at `nowMs` is written. When it is, `held` tells how many lines were held
  /// back before it, to be said first.
  bool Admit(std::string_view text, int64_t nowMs, uint64_t& held) {
    held = 0;
    if (text != m_text) {
      held = std::exchange(m_held, 0);
      m_text.assign(text);
      m_run = 1;
      return true;
    }
    if (++m_run <= kWrittenInARow) return true;
    if (m_run == kWrittenInARow + 1 || nowMs < m_nextMs) {
      if (m_run == kWrittenInARow + 1) m_nextMs = nowMs + kIntervalMs;
      ++m_held;
      return false;
    }
    m_nextMs = nowMs + kIntervalMs;
    held = std::exchange(m_held, 0);
    return true;
  }

 private:
  std::string m_text;
  uint64_t m_run = 0;   ///< lines of `m_text` in a row
  uint64_t m_held = 0;  ///< of them, held back since the last one written
  int64_t m_nextMs = 0;
};

}  // namespace HALVORAN_LOG
