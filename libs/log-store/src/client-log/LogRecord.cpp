#include "libs/log-store/src/client-log/LogRecord.h"

#include "libs/log-store/src/Json.h"
#include "libs/log-store/src/Ostrel.h"
#include "libs/log-store/src/client-log/LocalTime.h"

namespace ostrel {
namespace {

std::string_view LevelName(uint32_t level) {
  switch (level) {
    case 1: return "TRACE";
    case 3: return "INFO";
    case 4: return "WARN";
    case 5: return "ERROR";
    case 6: return "FATAL";
    default: return "DEBUG";
  }
}

/// A time that is not given, or lies beyond what four digits of a year can say, is the current one.
std::string RecordTime(int64_t timeMs) {
  constexpr int64_t kLastDayOf9999Ms = 253402214400000;
  if (timeMs > 0 && timeMs < kLastDayOf9999Ms) {
    return FormatRfc3339(timeMs / 1000, std::chrono::milliseconds(timeMs % 1000));
  }
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  return FormatRfc3339(now.tv_sec, std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace

std::string ToJson(const LogRecord& record, std::string_view processName) {
  JsonObject json;
  const auto addText = [&json](std::string_view key, const char* text, std::string_view ifInvalid) {
    if (text != nullptr) json.Add(key, ValidOr(text, ifInvalid));
  };
  const auto addNumber = [&json](std::string_view key, uint32_t number) {
    if (number != kClientLogAbsent) json.Add(key, number);
  };

  addText("log_id", record.log_id, "get log id error");
  json.Add("time", RecordTime(record.time_ms));
  addText("tag", record.tag, "get tag error");
  addText("message", record.message, "get message error");
  addText("module_path", record.module_path, "get module name error");
  addText("file", record.file, "get file error");
  addNumber("line", record.line);
  json.Add("level", LevelName(record.level));
  addText("target", record.target, "get target error");
  addText("thread", record.thread, "get thread error");
  addNumber("pid", record.pid);
  addText("mdc", record.extra, "get extra error");
  json.Add("process_name", processName);
  json.Add("client_os", "macos");
  return std::move(json).Finish();
}

}  // namespace ostrel
