#pragma once

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/base/include/UniqueFd.h"

namespace platform::camera {

/// Keeps a connection to the user's PipeWire server whenever that runs, through a folder that nobody else may
/// write in. GStreamer's provider notices neither the server's end nor its return. Lives until the process
/// ends.
class PipeWirePresence {
 public:
  /// `onChange` gets each new connection, and -1 when that has ended. If the server runs already, it hears so
  /// before the constructor returns; later calls come on the object's own thread.
  explicit PipeWirePresence(std::function<void(int connection)> onChange);
  ~PipeWirePresence() = delete;

 private:
  void Connect();
  [[noreturn]] void Follow();

  const std::function<void(int)> m_onChange;
  const std::filesystem::path m_socketPath;
  UniqueFd m_connection;
  std::thread m_thread;
};

}  // namespace platform::camera
