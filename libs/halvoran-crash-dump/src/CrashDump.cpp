#include "libs/halvoran-crash-dump/src/CrashDump.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "libs/halvoran-common/src/FatalSignals.h"
#include "libs/halvoran-common/src/PathUtil.h"
#include "libs/halvoran-crash-dump/src/SignalSafeClock.h"
#include "libs/halvoran-crash-dump/src/StackDump.h"
#include "platform/base/include/OwnFolder.h"
#include "platform/base/include/UniqueFd.h"

namespace HALVORAN_CRASH_DUMP {
namespace {

constexpr std::string_view kLogPrefix = "halvoran-";
constexpr std::string_view kLogSuffix = "-crash.log";
constexpr size_t kLogsKept = 20;
constexpr int kExitMark = 162;

/// What one installation asked for. A handler on another thread may be reading it, so it is never changed or
/// freed; a later installation puts a new one in front.
struct Settings {
  std::string strCrashDumpPath;
  std::string resolvedPath;  ///< absolute, with the links on its way resolved at installation
  bool bToFolder;  ///< false for a folder that another user could tamper with: the log goes to standard error
  bool bDumpCrash;
  CrashCallback gCallback;
  SignalSafeClock clock;
  const Settings* replaced;
};

constinit std::atomic<const Settings*> g_settings = nullptr;

/// The crash folder, checked again now: it may have been removed since the installation, and made again by
/// somebody else.
platform::UniqueFd openCrashFolder(const Settings& settings) {
  platform::UniqueFd folder;
  if (!settings.bToFolder) return folder;  // said at the installation
  const platform::FolderTrust trust = platform::OpenOwnFolder(settings.resolvedPath.c_str(), false, folder);
  if (trust != platform::FolderTrust::kOwn && trust != platform::FolderTrust::kMissing) {
    static HALVORAN_COMMON::SignalSafeText<PATH_MAX + 64> line;
    line.Clear();
    line << "log folder " << settings.strCrashDumpPath << " " << platform::Describe(trust) << "\n";
    platform::WriteAll(STDERR_FILENO, line.View());
  }
  return folder;
}

void writeCrashLog(const Settings& settings, std::string_view content) {
  static HALVORAN_COMMON::SignalSafeText<NAME_MAX> name;
  name.Clear();
  name << kLogPrefix << settings.clock.Stamp(std::time(nullptr)) << kLogSuffix;

  if (const platform::UniqueFd folder = openCrashFolder(settings)) {
    // A crash log is always a new file of ours alone: a name that is taken, by an earlier crash in the same
    // second or by a link that somebody planted, is cleared first, never written through.
    constexpr int kNewFile = O_WRONLY | O_CREAT | O_EXCL;
    platform::UniqueFd file = platform::OpenOwnFileAt(folder.Get(), name.CString(), kNewFile);
    if (!file && errno == EEXIST && unlinkat(folder.Get(), name.CString(), 0) == 0) {
      file = platform::OpenOwnFileAt(folder.Get(), name.CString(), kNewFile);
    }
    if (file && platform::WriteAll(file.Get(), content)) return;
  }
  platform::WriteAll(STDERR_FILENO, content);
  platform::WriteAll(STDERR_FILENO, "\n");
}

/// Runs on one thread at a time, so its texts are static and spare the crashed thread's stack.
void OnFatalSignal(int signal) {
  const Settings& settings = *g_settings;
  if (settings.gCallback != nullptr) settings.gCallback();
  if (signal == SIGINT || !settings.bDumpCrash) return;

  static CrashText content;
  content.Clear();
  content << "Received fatal signal: " << exitReasonName(signal).View() << "(" << signal
          << ")\tPID: " << getpid() << "\n";
  content << "\n***** SIGNAL " << exitReasonName(signal).View() << "(" << signal << ")\n";
  stackdump(content);
  content << "\n";
  writeCrashLog(settings, content.View());
}

constinit HALVORAN_COMMON::FatalSignalLink g_signalLink(OnFatalSignal, kExitMark);

void signalHandler(int signal, siginfo_t* info, void* context) { g_signalLink.Handle(signal, info, context); }

void purgeFiles(const std::string& directory, std::vector<std::string> names) {
  if (names.size() <= kLogsKept) return;
  std::ranges::sort(names);
  names.resize(names.size() - kLogsKept);
  HALVORAN_COMMON::PathUtil::RemoveNames(directory, names);
}

}  // namespace

bool InstallCrashHandler(const std::string& directory, bool dumpCrash) {
  if (directory.empty()) return false;
  const bool endsWithSeparator = directory.ends_with('/') || directory.ends_with('\\');
  const std::string folder = directory.substr(0, directory.size() - (endsWithSeparator ? 1 : 0));
  if (!installCrashHandler(folder, dumpCrash, nullptr)) return false;
  DeleteCrashFile(folder);
  return true;
}

bool installCrashHandler(const std::string& directory, bool dumpCrash, CrashCallback callback) {
  const platform::FolderTrust trust = platform::CheckOwnFolder(directory);
  const bool refused =
      trust == platform::FolderTrust::kOtherOwner || trust == platform::FolderTrust::kOpenToOthers;
  if (refused) {
    std::fprintf(stderr, "log folder %s %s\n", directory.c_str(),
                 std::string(platform::Describe(trust)).c_str());
  }
  PrepareStackDump();
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  const std::string resolved =
      error ? std::string() : std::filesystem::weakly_canonical(absolute, error).string();
  g_settings = new Settings{
      directory, resolved, !refused, dumpCrash, callback, SignalSafeClock(std::time(nullptr)), g_settings};
  g_signalLink.Install(signalHandler);
  return trust == platform::FolderTrust::kOwn;
}

HALVORAN_COMMON::SignalSafeText<32> exitReasonName(int signal) {
  HALVORAN_COMMON::SignalSafeText<32> name;
  const auto known =
      std::ranges::find(HALVORAN_COMMON::kSignals, signal, &HALVORAN_COMMON::FatalSignal::number);
  if (known == HALVORAN_COMMON::kSignals.end()) {
    name << "UNKNOWN SIGNAL(" << signal << ")";
  } else {
    name << known->name;
  }
  return name;
}

void DeleteCrashFile(const std::string& directory) {
  std::vector<std::string> names = HALVORAN_COMMON::PathUtil::ListNames(directory);
  std::erase_if(names, [](const std::string& name) {
    return !name.starts_with(kLogPrefix) || !name.ends_with(kLogSuffix);
  });
  purgeFiles(directory, std::move(names));
}

}  // namespace HALVORAN_CRASH_DUMP
