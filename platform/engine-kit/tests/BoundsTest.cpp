/*
 * Checks that LineThrottles limits lines kind by kind, with times passed in rather than waited
 * for.
 */
#include <gmock/gmock.h>

#include "platform/engine-kit/linux/Bounds.h"

namespace platform::engine_kit {
namespace {

TEST(LineThrottleTest, WritesAFewOfAKindAndThenSaysHowManyItLeftOut) {
  const auto start = LineThrottle::Clock::now();
  LineThrottles lines;
  std::vector<std::string> written;
  const auto pass = [&](std::string_view kind, std::chrono::milliseconds at) {
    if (auto line = lines.Pass(kind, std::string(kind), start + at)) written.push_back(*line);
  };
  for (int i = 0; i < 100; ++i) pass("refused", std::chrono::milliseconds(i));
  pass("dropped", std::chrono::milliseconds(100));
  pass("refused", LineThrottle::kPeriod + std::chrono::milliseconds(1));
  pass("refused", LineThrottle::kPeriod + std::chrono::milliseconds(2));

  // 92 of the first 100 lines are left out, so 8 are written at once. Their number is told on the
  // first line of that kind after the period, and the used-up kind does not hold back "dropped".
  std::vector<std::string> expected(LineThrottle::kWrittenAtOnce, "refused");
  expected.insert(expected.end(), {"dropped", "refused (92 like it left out before)", "refused"});
  EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace platform::engine_kit
