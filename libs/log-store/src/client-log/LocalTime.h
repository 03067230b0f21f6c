#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace ostrel {

/// The calendar date and time of `time` in the local zone.
std::tm LocalTime(std::time_t time);

/// A local time in a `strftime` format.
std::string FormatLocalTime(std::time_t time, const char* format);

/// A local time as the appender's notes show it.
inline std::string FormatNoteTime(std::time_t time) { return FormatLocalTime(time, "%Y-%m-%d %z %H:%M:%S"); }

/// A local time in the form of RFC 3339, with the shortest exact fraction of 0, 3, 6 or 9 digits.
std::string FormatRfc3339(std::time_t time, std::chrono::nanoseconds fraction);

}  // namespace ostrel
