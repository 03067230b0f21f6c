#pragma once

#include <pulse/stream.h>

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/include/AudioQueue.h"
#include "platform/audio/linux/DeviceSnapshot.h"
#include "platform/audio/linux/PulseConnection.h"
#include "platform/base/include/Mutex.h"

namespace HALVORAN_AUDIO {

/// Records or plays whole buffers, on a thread and a connection of its own, so that its handler holds up
/// nobody else and may call the rest of the library.
///
/// The server is not allowed to move it off its device. When the device or the server leaves, the stream
/// waits for it to return.
class PulseStream {
 public:
  /// Takes a recorded buffer, or fills a silent one for playout. Answers the number of frames taken or
  /// filled.
  using Handler = std::function<size_t(std::span<int16_t> samples)>;

  struct Options {
    /// Saves connecting, for a caller that has just had a question for the server.
    std::unique_ptr<PulseConnection> connection;
    /// How long recorded sound is left to pile up before it is fetched. Without it, the thread wakes for
    /// every piece that the server sends, and those are as small as its most demanding client asks for.
    std::chrono::microseconds batchTime{};
  };

  /// `device` is the server's name for it; empty leaves the choice, now and later, to the server.
  /// Null when the stream cannot be opened.
  static std::unique_ptr<PulseStream> Start(Direction direction, std::string device,
                                            const AudioQueueFormat& format, Handler handler, Options options);

  /// Continues on another device, in the same format. Any thread may call this.
  void MoveTo(const std::string& device) EXCLUDES(m_mutex);

 private:
  struct Closer {
    void operator()(pa_stream* stream) const;
  };

  PulseStream(Direction direction, std::string device, const AudioQueueFormat& format, Handler handler,
              Options options);

  /// Each of the server's answers may take `timeout`.
  bool Open(const std::stop_token& stop, std::chrono::milliseconds timeout);
  bool IsOpen() const;
  std::string WantedDevice() const EXCLUDES(m_mutex);
  bool ShouldMove() const EXCLUDES(m_mutex);

  void Run(const std::stop_token& stop);
  bool CanTransfer() const;
  void AwaitTransfer(const std::stop_token& stop);
  /// Takes the next piece that has arrived. False when there is none.
  bool Record();
  void Play();

  const Direction m_direction;
  const AudioQueueFormat m_format;
  const Handler m_handler;
  const std::chrono::microseconds m_batchTime;

  mutable platform::Mutex m_mutex;
  std::string m_wantedDevice GUARDED_BY(m_mutex);

  // The rest belongs to the thread, once it runs.
  const std::unique_ptr<PulseConnection> m_connection;
  std::unique_ptr<pa_stream, Closer> m_stream;
  std::string m_device;
  std::vector<int16_t> m_buffer;
  size_t m_recordedBytes = 0;
  /// Whether the handler left the last buffer for playout unfinished.
  bool m_ranDry = false;
  std::jthread m_thread;
};

}  // namespace HALVORAN_AUDIO
