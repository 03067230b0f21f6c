/*
 * Starts the log store for a logger and hands it each line. A creation has its folder prepared
 * first, then starts the store, and last keeps the logger's process name in m_processNames; when
 * the folder or the store fails, the result is -1 and no name is kept. Writing looks the name up
 * in that table to put it on the record.
 */
#include "libs/halvoran-log/src/HalvoranPennonLog.h"

#include <fmt/core.h>
#include <pthread.h>

#include "libs/halvoran-log/src/LogFolder.h"
#include "libs/log-store/src/Ostrel.h"
#include "platform/base/include/Clock.h"

namespace HALVORAN_LOG {
namespace {

constexpr std::string_view PROCESS_NAME = kFilePrefix;
constexpr const char* NATIVE_MODULE_NAME = "PCSDK";
constexpr const char* NATIVE_MODULE_FILENAME = "halvoran-PCSDK";

std::string getThreadId() { return fmt::format("{:#x}", pthread_self()); }

}  // namespace

int HalvoranPennonLog::CreateLogger(const std::string& path, const std::string& fileName,
                                    const std::string& logName) {
  const std::optional<LogFolder> folder = PrepareLogFolder(path);
  return folder ? initClient(folder->path, OrDefault(fileName), OrDefault(logName)) : -1;
}

int HalvoranPennonLog::initClient(const std::string& folder, std::string_view fileName,
                                  std::string_view logName) {
  // Comes before the store is called, so creating a logger again leaves its first process name in
  // place.
  if (m_processNames.Find(logName) != nullptr) return 0;

  const std::string processName = fmt::format("{}{}", PROCESS_NAME, fileName);
  // The config only points into processName and folder, which both outlive the call.
  const ClientLogConfig config{
      .process_name = processName.c_str(), .log_path = folder.c_str(), .reserved = 0};
  if (init_client_log(&config) != 0) return -1;
  m_processNames.Add(logName, processName);
  return 0;
}

void HalvoranPennonLog::WriteLog(std::string_view logName, int level, std::string_view message) {
  writeFile(logName, level, message);
}

void HalvoranPennonLog::writeFile(std::string_view logName, int level, std::string_view message) {
  const std::string module(OrDefault(logName));
  // A logger that was never created still gets its record, under halvoran-PCSDK.
  const std::string* processName = m_processNames.Find(module);
  client_log_v2(NATIVE_MODULE_NAME, std::string(message).c_str(), /*extra=*/nullptr, /*tag=*/"", level,
                platform::WallClockMs(), module.c_str(),
                processName != nullptr ? processName->c_str() : NATIVE_MODULE_FILENAME,
                /*line=*/kClientLogAbsent,
                /*target=*/nullptr, getThreadId().c_str(), /*pid=*/0);
}

}  // namespace HALVORAN_LOG
