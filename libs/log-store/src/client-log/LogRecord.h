#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

/// One log line as its caller gave it. A null text or a number of `kClientLogAbsent` is left out.
struct LogRecord {
  const char* log_id;
  int64_t time_ms;
  const char* tag;
  const char* message;
  const char* module_path;
  const char* file;
  uint32_t line;
  uint32_t level;
  const char* target;
  const char* thread;
  uint32_t pid;
  const char* extra;
};

std::string ToJson(const LogRecord& record, std::string_view processName);

}  // namespace ostrel
