#pragma once

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/base/include/UniqueFd.h"

namespace platform::camera {

/// Follows whether the user's PipeWire server runs, by holding a connection to it. GStreamer's provider
/// notices neither the server's end nor its return. Lives until the process ends.
class PipeWirePresence {
 public:
  /// If the server runs already, `onChange` hears so before the constructor returns. Later calls come on the
  /// object's own thread.
  explicit PipeWirePresence(std::function<void(bool isRunning)> onChange);
  ~PipeWirePresence() = delete;

 private:
  void Connect();
  [[noreturn]] void Follow();

  const std::function<void(bool)> m_onChange;
  const std::filesystem::path m_socketPath;
  UniqueFd m_connection;
  std::thread m_thread;
};

}  // namespace platform::camera
