#pragma once

#include <ctime>
#include <string>

namespace HALVORAN_LOG::TimeUtil {

/// The local date of `time` as the log files' names give it: "_YYYY-MM-DD" when `dashed`, else "_YYYYMMDD".
std::string formatDayTimeString(std::time_t time, const bool& dashed);

}  // namespace HALVORAN_LOG::TimeUtil
