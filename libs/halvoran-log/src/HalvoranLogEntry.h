#pragma once

#include <fmt/core.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-log/src/IHalvoranLogImpl.h"
#include "libs/halvoran-log/src/NameTable.h"

namespace HALVORAN_LOG {

/// What JavaScript passes to an addon to choose its logs. Every value but `kFile` means the log store.
enum PCSDKLogVersion : int { kFile = 0, kStore = 1 };

/// The log front of one deliverable: knows which implementation writes each logger's lines. Any thread.
/// Components use it through a `Logger`.
class HalvoranLogEntry {
 public:
  /// 0 or -1. `type` is a `PCSDKLogVersion`. The first call for each kind whose `path` passes the folder's
  /// check also removes that kind's expired files there. A name stays with the implementation that first
  /// created it.
  int CreateLogger(int type, const std::string& path, const std::string& fileName,
                   const std::string& logName);

  /// Whether lines written to `logName` go anywhere. Any thread.
  bool Knows(std::string_view logName) const { return m_registry.Find(logName) != nullptr; }

  /// A line for a logger that was never created is dropped before it is formatted.
  template <typename... Args>
  void writeLog(std::string_view logName, int level, fmt::format_string<const Args&...> format,
                const Args&... args) {
    if (IHalvoranLogImpl* const* impl = m_registry.Find(logName)) {
      FormatAndWrite(**impl, logName, level, format, fmt::make_format_args(args...));
    }
  }

 private:
  static void FormatAndWrite(IHalvoranLogImpl& impl, std::string_view logName, int level,
                             fmt::string_view format, fmt::format_args args);

  /// Each makes its kind's implementation when it is the first, and creates the logger there. Called under
  /// `m_mutex`.
  int initNativeLogger(const std::string& path, const std::string& fileName, const std::string& logName);
  int initPennonLogger(const std::string& path, const std::string& fileName, const std::string& logName);

  /// Registers `logName` with `impl` once `impl` has created it; a name keeps its first implementation.
  int Register(IHalvoranLogImpl& impl, const std::string& path, const std::string& fileName,
               const std::string& logName);

  /// Removes the kind's files that are more than seven days old from the checked folder open as `folder`.
  static void deleteExpiredLogs(const int& type, int folder);

  std::mutex m_mutex;  ///< Serialises `CreateLogger`.
  NameTable<IHalvoranLogImpl*> m_registry;
  std::unique_ptr<IHalvoranLogImpl> m_fileLogger;
  std::unique_ptr<IHalvoranLogImpl> m_remoteLogger;
  bool m_fileLogsCleaned = false;    ///< guarded by m_mutex
  bool m_remoteLogsCleaned = false;  ///< guarded by m_mutex
};

inline HalvoranLogEntry& LogFront() { return *HALVORAN_COMMON::Singleton<HalvoranLogEntry>::GetInstance(); }

}  // namespace HALVORAN_LOG
