#include "libs/halvoran-log/src/HalvoranNativeLog.h"

#include <poll.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <mutex>

#include "libs/halvoran-common/src/FatalSignals.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-log/src/LogFolder.h"
#include "libs/halvoran-log/src/NameTable.h"

namespace HALVORAN_LOG {
namespace {

constexpr const char* gLogPattern = "%T.%e - %t - %L - [%n]: %v";
constexpr std::chrono::seconds kFlushPeriod{2};
constexpr int kExitMark = 211;

/// spdlog's daily file behind a lock of our own, which a signal handler can try without waiting for ever.
class DailySink final : public spdlog::sinks::sink {
 public:
  explicit DailySink(const std::string& file) : m_file(file, /*rotation_hour=*/0, /*rotation_minute=*/0) {}

  void log(const spdlog::details::log_msg& line) override {
    const std::scoped_lock lock(m_mutex);
    m_file.log(line);
  }
  void flush() override {
    const std::scoped_lock lock(m_mutex);
    m_file.flush();
  }
  void set_pattern(const std::string& pattern) override {
    const std::scoped_lock lock(m_mutex);
    m_file.set_pattern(pattern);
  }
  void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
    const std::scoped_lock lock(m_mutex);
    m_file.set_formatter(std::move(formatter));
  }

  /// Gives a writer time to finish its line, then gives up: the holder may be the interrupted thread itself.
  void FlushFromSignal() {
    constexpr int kPatienceMs = 200;
    for (int waited = 0; waited < kPatienceMs; ++waited) {
      if (const std::unique_lock lock(m_mutex, std::try_to_lock); lock) {
        try {
          m_file.flush();
        } catch (const spdlog::spdlog_ex& error) {
          std::fputs(error.what(), stderr);
        }
        return;
      }
      poll(nullptr, 0, 1);
    }
  }

 private:
  std::mutex m_mutex;
  spdlog::sinks::daily_file_sink_st m_file;
};

struct FileLogger {
  std::shared_ptr<DailySink> sink;
  std::shared_ptr<spdlog::logger> logger;
};

/// Our own hold on the loggers. spdlog's registry takes a lock for each look-up, and is destroyed at exit
/// while other threads may still be writing.
NameTable<FileLogger>& Loggers() { return *HALVORAN_COMMON::Singleton<NameTable<FileLogger>>::GetInstance(); }

void FlushAll(int /*signal*/) {
  Loggers().ForEach([](const FileLogger& entry) { entry.sink->FlushFromSignal(); });
}

constinit HALVORAN_COMMON::FatalSignalLink g_signalLink(FlushAll, kExitMark);

void signalHandler(int signal, siginfo_t* info, void* /*context*/) { g_signalLink.Handle(signal, info); }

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

FileLogger OpenLogger(const std::string& file, const std::string& name) {
  auto sink = std::make_shared<DailySink>(file);
  auto logger = std::make_shared<spdlog::logger>(name, sink);
  logger->set_level(spdlog::level::debug);
  logger->set_pattern(gLogPattern);
  logger->flush_on(spdlog::level::info);
  spdlog::register_logger(logger);
  return {std::move(sink), std::move(logger)};
}

}  // namespace

HalvoranLogger::HalvoranLogger() {
  Loggers();  // made now, since the handler must not allocate
  g_signalLink.Install(signalHandler);
  spdlog::flush_every(kFlushPeriod);
}

int HalvoranLogger::CreateLogger(const std::string& path, const std::string& fileName,
                                 const std::string& logName) {
  if (path.empty()) return -1;
  const std::string name(OrDefault(logName));
  const std::string joined = fmt::format("{}/{}", path, OrDefault(fileName));
  const size_t baseStart = joined.rfind('/') + 1;
  const std::optional<std::string> folder = PrepareLogFolder(joined.substr(0, baseStart));
  if (!folder) return -1;

  const std::string file = fmt::format("{}/{}{}.log", *folder, kFilePrefix, joined.substr(baseStart));
  std::printf("fullName: %s , logName: %s\n", file.c_str(), name.c_str());
  std::fflush(stdout);

  if (Loggers().Find(name) != nullptr) return 0;
  try {
    Loggers().Add(name, OpenLogger(file, name));
  } catch (const spdlog::spdlog_ex&) {
    return -1;
  }
  return 0;
}

void HalvoranLogger::WriteLog(std::string_view logName, int level, std::string_view message) {
  const FileLogger* entry = Loggers().Find(logName);
  if (entry == nullptr) entry = Loggers().Find(gLogName);
  if (entry != nullptr) entry->logger->log(ToSpdlogLevel(level), spdlog::string_view_t(message));
}

}  // namespace HALVORAN_LOG
