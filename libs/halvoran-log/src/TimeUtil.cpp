/*
 * Formats a local day in a tm of its own, so that calls on several threads share no result.
 */
#include "libs/halvoran-log/src/TimeUtil.h"

#include <array>

namespace HALVORAN_LOG::TimeUtil {

std::string formatDayTimeString(std::time_t time, const bool& dashed) {
  std::tm day{};
  localtime_r(&time, &day);
  std::array<char, 64> text{};
  return {text.data(), std::strftime(text.data(), text.size(), dashed ? "_%Y-%m-%d" : "_%Y%m%d", &day)};
}

}  // namespace HALVORAN_LOG::TimeUtil
