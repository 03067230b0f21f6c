// What a peer could otherwise grow without end is held to a bound; these help to keep and to report one.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::engine_kit {

/// Lets a burst of things through at once, and after it so many a second: a token bucket.
class Budget {
 public:
  using Clock = std::chrono::steady_clock;

  Budget(double burst, double perSecond) : m_burst(burst), m_perSecond(perSecond), m_left(burst) {}

  /// False, and nothing is taken, when the budget is spent for now.
  bool Take(Clock::time_point now = Clock::now()) {
    const std::chrono::duration<double> since = now - m_refilled;
    m_left = std::min(m_burst, m_left + since.count() * m_perSecond);
    m_refilled = now;
    if (m_left < 1) return false;
    --m_left;
    return true;
  }

  /// Whether as much is left as at the start, so that the budget can as well be made anew.
  bool IsFull(Clock::time_point now = Clock::now()) const {
    const std::chrono::duration<double> since = now - m_refilled;
    return m_left + since.count() * m_perSecond >= m_burst;
  }

 private:
  double m_burst;
  double m_perSecond;
  double m_left;
  Clock::time_point m_refilled = Clock::now();
};

/// Counts what a bound turns away and says so at once, then at most once in five seconds with the count
/// since.
class Refusals {
 public:
  using Clock = std::chrono::steady_clock;

  /// The line that is due now, if any: "refused <count> <what>".
  std::optional<std::string> Count(const std::string& what, Clock::time_point now = Clock::now()) {
    ++m_count;
    if (now < m_quietUntil) return std::nullopt;
    m_quietUntil = now + std::chrono::seconds(5);
    return "refused " + std::to_string(std::exchange(m_count, 0)) + " " + what;
  }

 private:
  size_t m_count = 0;
  Clock::time_point m_quietUntil{};
};

/// Lines of one kind that a peer can cause as fast as it likes: the first few in five seconds are written,
/// and the first one after them says how many like it were left out meanwhile.
class LineThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kWrittenAtOnce = 8;
  static constexpr std::chrono::seconds kPeriod{5};

  /// `line`, told what was left out before it, if it is to be written now.
  std::optional<std::string> Pass(std::string line, Clock::time_point now = Clock::now()) {
    if (now >= m_periodEnds) {
      m_periodEnds = now + kPeriod;
      m_written = 0;
    }
    if (m_written == kWrittenAtOnce) {
      ++m_leftOut;
      return std::nullopt;
    }
    ++m_written;
    if (m_leftOut > 0) {
      line += " (" + std::to_string(std::exchange(m_leftOut, 0)) + " like it left out before)";
    }
    return line;
  }

 private:
  size_t m_written = 0;  ///< In this period.
  size_t m_leftOut = 0;  ///< Since the last one written.
  Clock::time_point m_periodEnds{};
};

/// A `LineThrottle` for each kind of line, which is a fixed text.
class LineThrottles {
 public:
  std::optional<std::string> Pass(std::string_view kind, std::string line,
                                  LineThrottle::Clock::time_point now = LineThrottle::Clock::now()) {
    auto found = m_kinds.find(kind);
    if (found == m_kinds.end()) found = m_kinds.emplace(kind, LineThrottle()).first;
    return found->second.Pass(std::move(line), now);
  }

 private:
  std::map<std::string, LineThrottle, std::less<>> m_kinds;
};

}  // namespace platform::engine_kit
