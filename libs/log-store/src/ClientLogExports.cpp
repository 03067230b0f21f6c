#include <cstdlib>
#include <mutex>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/log-store/src/Json.h"
#include "libs/log-store/src/Ostrel.h"
#include "libs/log-store/src/client-log/Appender.h"
#include "libs/log-store/src/client-log/LogRecord.h"

// Whatever fails inside is answered through a result, or costs the record: a C caller cannot catch.

namespace {

constexpr uint64_t kFileSizeLimit = 0x5000000;

struct ClientLog {
  std::mutex nameMutex;
  std::string processName;  ///< Guarded by `nameMutex`.
  std::mutex openMutex;
  bool opened = false;  ///< Guarded by `openMutex`. Once open, never again, not even after closing.
  ostrel::Appender appender;

  std::string ProcessName() {
    const std::scoped_lock lock(nameMutex);
    return processName;
  }

  /// Builds the record's line, with the current process name, and hands it to the appender.
  void write_log_record(const ostrel::LogRecord& record) {
    appender.appender_write(ostrel::ToJson(record, ProcessName()));
  }

  /// A log that could not be opened may be opened by a later call.
  int32_t OpenOnce(const std::string& folder, const std::string& name) {
    const std::scoped_lock lock(openMutex);
    if (opened) return 0;
    switch (appender.appender_open(folder, name, kFileSizeLimit)) {
      case ostrel::Appender::OpenResult::kOpen: break;
      case ostrel::Appender::OpenResult::kUnusableFolder: return -3;
      case ostrel::Appender::OpenResult::kNoWriter: return -4;
    }
    opened = true;
    std::atexit(client_log_close);
    return 0;
  }
};

ClientLog& TheLog() { return *HALVORAN_COMMON::Singleton<ClientLog>::GetInstance(); }

}  // namespace

int32_t init_client_log(const ClientLogConfig* config) {
  if (config == nullptr) return -1;
  try {
    const std::string name(ostrel::ValidOr(config->process_name, "get process_name failed"));
    const std::string folder(ostrel::ValidOr(config->log_path, "get log path failed"));

    ClientLog& log = TheLog();
    {
      const std::scoped_lock lock(log.nameMutex);
      log.processName = name;
    }
    return log.OpenOnce(folder, name);
  } catch (...) {
    return -4;
  }
}

void client_log_v2(const char* log_id, const char* message, const char* extra, const char* tag,
                   uint32_t level, int64_t time_ms, const char* module_path, const char* file, uint32_t line,
                   const char* target, const char* thread, uint32_t pid) {
  if (message == nullptr) return;
  const ostrel::LogRecord record{.log_id = log_id,
                                 .time_ms = time_ms,
                                 .tag = tag,
                                 .message = message,
                                 .module_path = module_path,
                                 .file = file,
                                 .line = line,
                                 .level = level,
                                 .target = target,
                                 .thread = thread,
                                 .pid = pid,
                                 .extra = extra};
  try {
    TheLog().write_log_record(record);
  } catch (...) {
    return;  // the record is lost
  }
}

void client_log(int64_t time_ms, const char* module_path, const char* tag, const char* message,
                const char* file, uint32_t line, const char* target, uint32_t level, const char* thread,
                uint32_t pid, const char* extra) {
  client_log_v2(nullptr, message, extra, tag, level, time_ms, module_path, file, line, target, thread, pid);
}

void client_log_flush() {
  try {
    TheLog().appender.Flush();
  } catch (...) {
    return;  // the writer flushes in a quarter of an hour anyway
  }
}

void client_log_close() {
  try {
    TheLog().appender.Close();
  } catch (...) {
    return;  // what was not written stays in the cache for the next run
  }
}
