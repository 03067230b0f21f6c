#include "libs/log-store/src/client-log/LocalTime.h"

#include <fmt/compile.h>

#include <array>

namespace ostrel {

std::tm LocalTime(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return local;
}

std::string FormatLocalTime(std::time_t time, const char* format) {
  const std::tm local = LocalTime(time);
  std::array<char, 64> text{};
  return {text.data(), std::strftime(text.data(), text.size(), format, &local)};
}

std::string FormatRfc3339(std::time_t time, std::chrono::nanoseconds fraction) {
  const std::tm local = LocalTime(time);
  fmt::memory_buffer text;
  const fmt::appender end(text);
  fmt::format_to(end, FMT_COMPILE("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}"), local.tm_year + 1900,
                 local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

  if (int64_t value = fraction.count(); value != 0) {
    int digits = 9;
    for (; value % 1000 == 0; value /= 1000) digits -= 3;
    fmt::format_to(end, FMT_COMPILE(".{:0{}}"), value, digits);
  }

  const long minutes = std::abs(local.tm_gmtoff) / 60;
  fmt::format_to(end, FMT_COMPILE("{}{:02}:{:02}"), local.tm_gmtoff < 0 ? '-' : '+', minutes / 60,
                 minutes % 60);
  return fmt::to_string(text);
}

}  // namespace ostrel
