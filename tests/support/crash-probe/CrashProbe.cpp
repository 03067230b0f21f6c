// An addon that logs, installs the crash handler, and crashes on request in the least convenient ways.

#include <malloc.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdio>
#include <semaphore>
#include <string>
#include <thread>

#include "libs/halvoran-crash-dump/src/CrashDump.h"
#include "libs/halvoran-log/src/Logger.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"

namespace {

using HALVORAN_LOG::Logger;

int createLogger(const std::string& name, const std::string& folder, HALVORAN_LOG::PCSDKLogVersion version) {
  return Logger(name).Create(version, folder, name);
}

void logLine(const std::string& name, const std::string& text) {
  Logger(name).Info("{}", text);
  nectra::NectraLogger::GetInstance()->LogInfoSync({{name, text}});
}

/// With a pipe for its file, the logger stays locked until someone has read the whole line.
void logHugeLineInBackground(const std::string& name) {
  std::thread([name] { Logger(name).Info("{}", std::string(1 << 20, 'x')); }).detach();
}

/// Starts `threads` threads that write to the logger `name` and report to JavaScript until the process ends.
void logOnThreads(const std::string& name, int threads) {
  for (int thread = 0; thread < threads; ++thread) {
    std::thread([name, thread] {
      for (int line = 0;; ++line) {
        Logger(name).Info("thread {} line {}", thread, line);
        nectra::NectraLogger::GetInstance()->LogInfoAsync({{name, std::to_string(line)}});
        // A busy client's pace, which keeps the reports that wait for JavaScript few.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }).detach();
  }
}

bool installCrashHandler(const std::string& folder) {
  return HALVORAN_CRASH_DUMP::InstallCrashHandler(folder, true);
}

/// Leaves another thread inside the main heap's lock for good. malloc_stats prints while it holds that lock,
/// so it is given a standard error stream that never returns.
void LockTheHeap() {
  static std::binary_semaphore locked(0);
  const auto block = [](void*, const char*, size_t) -> ssize_t {
    locked.release();
    while (true) pause();
  };
  std::thread([block] {
    stderr = fopencookie(nullptr, "w", {.write = block});
    setvbuf(stderr, nullptr, _IONBF, 0);
    malloc_stats();
    locked.release();  // reached with a sanitizer's heap, which has no such lock
  }).detach();
  locked.acquire();
}

void Fault() {
  *static_cast<volatile char*>(mmap(nullptr, 1, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) = 1;
}

/// Leaves a debug line in the buffer of the logger `name`, and crashes.
void crash(const std::string& name, const std::string& how) {
  Logger(name).Debug("last words");
  if (how == "abort") std::abort();
  if (how == "with the heap locked") LockTheHeap();
  if (how == "on two threads") std::thread(Fault).detach();
  Fault();
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&createLogger>("createLogger");
  exports.Add<&logLine>("logLine");
  exports.Add<&logHugeLineInBackground>("logHugeLineInBackground");
  exports.Add<&logOnThreads>("logOnThreads");
  exports.Add<&installCrashHandler>("installCrashHandler");
  exports.Add<&crash>("crash");
}

}  // namespace

NECTRA_MODULE(AddExports)
