#include "libs/halvoran-log/src/HalvoranNativeLog.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "libs/halvoran-common/src/FatalSignals.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-log/src/DayFile.h"
#include "libs/halvoran-log/src/LogFolder.h"
#include "libs/halvoran-log/src/NameTable.h"
#include "libs/halvoran-log/src/Repeats.h"
#include "platform/base/include/Clock.h"

namespace HALVORAN_LOG {
namespace {

constexpr const char* gLogPattern = "%T.%e - %t - %L - [%n]: %v";
constexpr std::chrono::seconds kFlushPeriod{2};
constexpr int kExitMark = 211;

/// One logger's way into its file: the logger's own layout, and the file that it shares with others.
class FileSink final : public spdlog::sinks::sink {
 public:
  explicit FileSink(std::shared_ptr<DayFile> file) : m_file(std::move(file)) {}

  void log(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t lines;
    {
      const std::scoped_lock lock(m_mutex);
      uint64_t held = 0;
      const std::string_view text(message.payload.data(), message.payload.size());
      if (!m_repeats.Admit(text, platform::MonotonicMs(), held)) return;
      if (held > 0) {
        const std::string note = fmt::format("the line before repeated {} more times", held);
        m_formatter->format({message.time, {}, message.logger_name, message.level, note}, lines);
      }
      m_formatter->format(message, lines);
    }
    m_file->Append({lines.data(), lines.size()}, message.time);
  }
  void flush() override { m_file->Flush(); }
  void set_pattern(const std::string& pattern) override {
    set_formatter(std::make_unique<spdlog::pattern_formatter>(pattern));
  }
  void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
    const std::scoped_lock lock(m_mutex);
    m_formatter = std::move(formatter);
  }

 private:
  std::mutex m_mutex;  ///< guards m_formatter, which keeps state between lines, and m_repeats
  std::unique_ptr<spdlog::formatter> m_formatter = std::make_unique<spdlog::pattern_formatter>();
  Repeats m_repeats;
  const std::shared_ptr<DayFile> m_file;
};

/// Our own hold on the loggers and their files. spdlog's registry takes a lock for each look-up, and is
/// destroyed at exit while other threads may still be writing.
NameTable<std::shared_ptr<spdlog::logger>>& Loggers() {
  return *HALVORAN_COMMON::Singleton<NameTable<std::shared_ptr<spdlog::logger>>>::GetInstance();
}
NameTable<std::shared_ptr<DayFile>>& Files() {
  return *HALVORAN_COMMON::Singleton<NameTable<std::shared_ptr<DayFile>>>::GetInstance();
}

void FlushAll(int /*signal*/) {
  Files().ForEach([](const std::shared_ptr<DayFile>& file) { file->FlushFromSignal(); });
}

/// Nothing of ours is destroyed at exit, so what the files hold is written now.
void FlushAtExit() {
  Files().ForEach([](const std::shared_ptr<DayFile>& file) { file->Flush(); });
}

constinit HALVORAN_COMMON::FatalSignalLink g_signalLink(FlushAll, kExitMark);

void signalHandler(int signal, siginfo_t* info, void* context) { g_signalLink.Handle(signal, info, context); }

spdlog::level::level_enum ToSpdlogLevel(int level) {
  switch (level) {
    case kTrace: return spdlog::level::trace;
    case kDebug: return spdlog::level::debug;
    case kWarning: return spdlog::level::warn;
    case kError: return spdlog::level::err;
    case kCritical: return spdlog::level::critical;
    default: return spdlog::level::info;
  }
}

/// The deliverable's one `DayFile` for `file`. Called under the logger's mutex.
std::shared_ptr<DayFile> FileFor(const std::string& folder, const std::string& file) {
  if (const std::shared_ptr<DayFile>* known = Files().Find(file)) return *known;
  std::shared_ptr<DayFile> opened = DayFile::Open(folder, file);
  if (opened) Files().Add(file, opened);
  return opened;
}

}  // namespace

HalvoranLogger::HalvoranLogger() {
  Loggers();  // made now, since the handler must not allocate
  Files();
  std::atexit(FlushAtExit);
  g_signalLink.Install(signalHandler);
  spdlog::flush_every(kFlushPeriod);
}

int HalvoranLogger::CreateLogger(const std::string& path, const std::string& fileName,
                                 const std::string& logName) {
  return createLogger(path, fileName, logName, gLogPattern, "debug");
}

int HalvoranLogger::createLogger(const std::string& path, const std::string& fileName,
                                 const std::string& logName, const std::string& pattern,
                                 const std::string& levelName) {
  if (path.empty()) return -1;
  const std::string name(OrDefault(logName));
  const std::string joined = fmt::format("{}/{}", path, OrDefault(fileName));
  const size_t baseStart = joined.rfind('/') + 1;
  const std::optional<LogFolder> folder = PrepareLogFolder(joined.substr(0, baseStart));
  if (!folder) return -1;

  const std::string file = fmt::format("{}/{}{}.log", folder->path, kFilePrefix, joined.substr(baseStart));
  std::printf("fullName: %s , logName: %s\n", file.c_str(), name.c_str());
  std::fflush(stdout);

  const std::scoped_lock lock(m_mutex);
  if (Loggers().Find(name) != nullptr) return 0;
  try {
    std::shared_ptr<DayFile> day = FileFor(folder->path, file);
    if (!day) return -1;
    auto logger = std::make_shared<spdlog::logger>(name, std::make_shared<FileSink>(std::move(day)));
    logger->set_level(getMsgLevel(levelName));
    logger->set_pattern(pattern.empty() ? gLogPattern : pattern);
    logger->flush_on(spdlog::level::info);
    spdlog::register_logger(logger);
    Loggers().Add(name, std::move(logger));
  } catch (const spdlog::spdlog_ex&) {
    return -1;
  }
  return 0;
}

void HalvoranLogger::WriteLog(std::string_view logName, int level, std::string_view message) {
  if (const std::shared_ptr<spdlog::logger> logger = getLogger(logName)) {
    logger->log(ToSpdlogLevel(level), spdlog::string_view_t(message));
  }
}

spdlog::level::level_enum HalvoranLogger::getMsgLevel(std::string_view levelName) {
  std::string lower(levelName);
  std::ranges::transform(lower, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
  constexpr std::pair<std::string_view, spdlog::level::level_enum> kLevels[] = {
      {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},
      {"info", spdlog::level::info},   {"warning", spdlog::level::warn},
      {"error", spdlog::level::err},   {"critical", spdlog::level::critical},
      {"off", spdlog::level::off}};
  const auto* found =
      std::ranges::find(kLevels, std::string_view(lower), [](const auto& row) { return row.first; });
  return found != std::end(kLevels) ? found->second : spdlog::level::info;
}

std::shared_ptr<spdlog::logger> HalvoranLogger::getLogger(std::string_view logName) {
  const std::shared_ptr<spdlog::logger>* logger = Loggers().Find(logName);
  if (logger == nullptr) logger = Loggers().Find(gLogName);
  return logger != nullptr ? *logger : nullptr;
}

void HalvoranLogger::setLogFlushFreq(const int& seconds) {
  if (seconds <= 0) return;
  const std::scoped_lock lock(m_mutex);
  spdlog::flush_every(kFlushPeriod);
}

}  // namespace HALVORAN_LOG
