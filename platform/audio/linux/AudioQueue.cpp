/*
 * Runs one input or output stream for as long as the returned queue lives. Input connects first,
 * picks a microphone and hands that connection on to the stream; output collects its first blocks
 * from the callback before the stream starts. Both end in StartQueue, which gives null when the
 * stream cannot start.
 */
#include "platform/audio/include/AudioQueue.h"

#include <algorithm>
#include <deque>

#include "platform/audio/linux/DeviceSelection.h"
#include "platform/audio/linux/PulseStream.h"

namespace HALVORAN_AUDIO {
namespace {

// Owns the stream and nothing else, so destroying the queue destroys the stream.
class PulseQueue final : public AudioQueue {
 public:
  explicit PulseQueue(std::unique_ptr<PulseStream> stream) : m_stream(std::move(stream)) {}

 private:
  std::unique_ptr<PulseStream> m_stream;
};

std::unique_ptr<AudioQueue> StartQueue(Direction direction, std::string device,
                                       const AudioQueueFormat& format, PulseStream::Handler handler,
                                       PulseStream::Options options = {}) {
  auto stream =
      PulseStream::Start(direction, std::move(device), format, std::move(handler), std::move(options));
  return stream ? std::make_unique<PulseQueue>(std::move(stream)) : nullptr;
}

}  // namespace

std::unique_ptr<AudioQueue> AudioQueue::StartInput(const AudioQueueFormat& format, InputCallback onBuffer) {
  auto connection = std::make_unique<PulseConnection>();
  // Refusing a rate of 0 or less here also protects the division for `batchTime` below.
  if (format.sampleRate <= 0 || !connection->Connect({}, PulseConnection::Budget())) return nullptr;
  // Left to itself, a server without a microphone would record a speaker's monitor.
  const auto snapshot = ReadDevices(*connection, {}, PulseConnection::Budget());
  // A freshly made selection, so no choice made in a device manager has an influence here.
  const Device* microphone = snapshot ? DeviceSelection().SystemDevice(snapshot->recording) : nullptr;
  if (!microphone) return nullptr;

  // The time that all buffers together last, in microseconds: 3 buffers of 480 frames at 48000 Hz
  // give 1000000 * 3 * 480 / 48000 = 30000, or 30 ms.
  const std::chrono::microseconds batchTime(std::micro::den * format.bufferCount * format.framesPerBuffer /
                                            static_cast<size_t>(format.sampleRate));
  return StartQueue(
      Direction::kRecording, microphone->serverName, format,
      [onBuffer = std::move(onBuffer), frames = format.framesPerBuffer](std::span<int16_t> samples) {
        onBuffer(samples);
        return frames;
      },
      {.connection = std::move(connection), .batchTime = batchTime});
}

std::unique_ptr<AudioQueue> AudioQueue::StartOutput(const AudioQueueFormat& format,
                                                    OutputCallback fillBuffer) {
  std::deque<std::vector<int16_t>> primed;
  while (primed.size() < format.bufferCount) {
    // Runs on the caller's thread, bufferCount times, before this function returns, even if the
    // stream then fails to start.
    fillBuffer(primed.emplace_back(format.framesPerBuffer * static_cast<size_t>(format.channels)));
  }

  return StartQueue(Direction::kPlayout, {}, format,
                    [fillBuffer = std::move(fillBuffer), primed = std::move(primed),
                     frames = format.framesPerBuffer](std::span<int16_t> samples) mutable {
                      // The primed blocks go out first and in order; with 3 buffers, the fourth
                      // call is the first to reach `fillBuffer` again.
                      if (primed.empty()) {
                        fillBuffer(samples);
                      } else {
                        std::ranges::copy(primed.front(), samples.begin());
                        primed.pop_front();
                      }
                      return frames;
                    });
}

}  // namespace HALVORAN_AUDIO
