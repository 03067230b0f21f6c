#pragma once

namespace HALVORAN_CRASHNOTIFY {

/// The side that may crash.
class CrashNotifyServer {
 public:
  /// From now on, a fatal signal in this process sends a notice before it takes its course.
  static void installServerCrashNotify();
};

}  // namespace HALVORAN_CRASHNOTIFY
