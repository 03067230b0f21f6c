/*
 * Moves 16-bit samples between a handler and one PulseAudio stream, in buffers of a fixed size.
 * Start opens the stream on the caller's thread and then leaves it to Run, which loops: reopen if
 * the stream is lost or another device is wanted, wait until bytes can be transferred, then Record
 * or Play. MoveTo only changes m_wantedDevice under m_mutex and wakes the loop; the stream's
 * thread does the move. Errors in a transfer drop m_stream, which makes the next turn open a new
 * one.
 */
#include "platform/audio/linux/PulseStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/base/include/Sleep.h"
#include "platform/base/include/ThreadName.h"

namespace HALVORAN_AUDIO {
namespace {

// In pa_buffer_attr the largest value asks for the server's own choice.
constexpr uint32_t kServerChooses = std::numeric_limits<uint32_t>::max();
constexpr std::chrono::milliseconds kDrainTimeout{1000};

// Keeps the casts in Open within range and m_buffer from being empty; Record divides by its size.
bool IsValid(const AudioQueueFormat& format) {
  return format.sampleRate > 0 && format.sampleRate <= static_cast<int>(PA_RATE_MAX) && format.channels > 0 &&
         format.channels <= static_cast<int>(PA_CHANNELS_MAX) && format.framesPerBuffer > 0;
}

}  // namespace

void PulseStream::Closer::operator()(pa_stream* stream) const {
  // Giving up the reference does not by itself end the stream, so it is disconnected first.
  pa_stream_disconnect(stream);
  pa_stream_unref(stream);
}

std::unique_ptr<PulseStream> PulseStream::Start(Direction direction, std::string device,
                                                const AudioQueueFormat& format, Handler handler,
                                                Options options) {
  if (!IsValid(format)) return nullptr;
  std::unique_ptr<PulseStream> stream(
      new PulseStream(direction, std::move(device), format, std::move(handler), std::move(options)));
  // The caller is not kept waiting by a server that is silent; the stream's own thread is.
  if (!stream->Open({}, PulseConnection::Budget())) return nullptr;
  // Started only after Open, because the connection serves one thread at a time.
  stream->m_thread = std::jthread([self = stream.get()](const std::stop_token& stop) { self->Run(stop); });
  return stream;
}

PulseStream::PulseStream(Direction direction, std::string device, const AudioQueueFormat& format,
                         Handler handler, Options options)
    : m_direction(direction),
      m_format(format),
      m_handler(std::move(handler)),
      m_batchTime(options.batchTime),
      m_wantedDevice(std::move(device)),
      m_connection(options.connection ? std::move(options.connection) : std::make_unique<PulseConnection>()),
      m_buffer(format.framesPerBuffer * static_cast<size_t>(format.channels)) {}

void PulseStream::MoveTo(const std::string& device) {
  const platform::MutexLock lock(m_mutex);
  m_wantedDevice = device;
  // The thread may be waiting without a time limit. The name is set first, so that the woken wait
  // finds ShouldMove true.
  m_connection->Wake();
}

std::string PulseStream::WantedDevice() const {
  const platform::MutexLock lock(m_mutex);
  return m_wantedDevice;
}

bool PulseStream::ShouldMove() const {
  const platform::MutexLock lock(m_mutex);
  return m_wantedDevice != m_device;
}

// Also used to move: the old stream is closed first, and its device is not returned to if the new
// one fails.
bool PulseStream::Open(const std::stop_token& stop, std::chrono::milliseconds timeout) {
  m_stream.reset();
  // Set before anything can fail. ShouldMove is then false after a failed attempt, and Run pauses
  // before the next one, unless MoveTo names yet another device.
  m_device = WantedDevice();
  // Part of a buffer from the old stream is not joined to the new one's sound.
  m_recordedBytes = 0;
  if (!m_connection->Connect(stop, timeout)) return false;

  const bool recording = m_direction == Direction::kRecording;
  const pa_sample_spec samples{PA_SAMPLE_S16NE, static_cast<uint32_t>(m_format.sampleRate),
                               static_cast<uint8_t>(m_format.channels)};
  pa_channel_map layout;
  // Unlike the automatic layouts, this one exists for every number of channels.
  pa_channel_map_init_extend(&layout, samples.channels, PA_CHANNEL_MAP_WAVEEX);
  m_stream.reset(
      pa_stream_new(m_connection->Context(), recording ? "Recording" : "Playout", &samples, &layout));
  if (!m_stream) return false;

  // With 480 frames of two channels this is 1920 bytes, and four buffers make a playout target of
  // 7680. Recording uses only `fragsize` and `maxlength`.
  const auto bufferBytes = static_cast<uint32_t>(std::span(m_buffer).size_bytes());
  const pa_buffer_attr buffering{.maxlength = kServerChooses,
                                 .tlength = bufferBytes * static_cast<uint32_t>(m_format.bufferCount),
                                 .prebuf = kServerChooses,
                                 .minreq = bufferBytes,
                                 .fragsize = bufferBytes};
  const char* device = m_device.empty() ? nullptr : m_device.c_str();
  // A device asked for by name is kept, even if the server would move the stream. Without a name
  // the server chooses, and may move it later.
  const int pinning = device ? PA_STREAM_DONT_MOVE : PA_STREAM_NOFLAGS;
  // NOLINTNEXTLINE(clang-analyzer-optin.core.EnumCastOutOfRange): the enumerators are bits to be combined
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | pinning);
  const int error =
      recording ? pa_stream_connect_record(m_stream.get(), device, &buffering, flags)
                : pa_stream_connect_playback(m_stream.get(), device, &buffering, flags, nullptr, nullptr);
  if (error < 0) return false;
  // Failure ends this wait as well as success, hence the check of the state afterwards.
  m_connection->AwaitServer([this] { return pa_stream_get_state(m_stream.get()) != PA_STREAM_CREATING; },
                            timeout, stop);
  return IsOpen();
}

bool PulseStream::IsOpen() const {
  return m_stream && pa_stream_get_state(m_stream.get()) == PA_STREAM_READY;
}

void PulseStream::Run(const std::stop_token& stop) {
  platform::SetThreadName(m_direction == Direction::kRecording ? "audio-recording" : "audio-playout");
  while (!stop.stop_requested()) {
    // Comes first because CanTransfer needs an open stream.
    if (!IsOpen() || ShouldMove()) {
      if (!Open(stop, PulseConnection::kAnswerTimeout)) {
        // Pauses before the next attempt, but a call of MoveTo ends the pause at once.
        m_connection->RunUntil([this] { return ShouldMove(); }, PulseConnection::kRetryInterval, stop);
      }
    } else if (!CanTransfer()) {
      AwaitTransfer(stop);
    } else if (m_direction == Direction::kRecording) {
      // Takes everything that has piled up before the loop looks at anything else.
      while (Record() && !stop.stop_requested()) {
      }
    } else {
      Play();
    }
  }
  // A sound that ends by itself is stopped as soon as its last buffer is taken, which is before it has been
  // heard.
  if (m_ranDry && IsOpen()) {
    // Waits with an empty stop token, as the thread's own is already triggered and would end the
    // wait at once. The time limit keeps the thread from hanging on the server.
    m_connection->Await(pa_stream_drain(m_stream.get(), nullptr, nullptr), {}, kDrainTimeout);
  }
}

// On an error libpulse returns the largest size_t, which passes as transferable; the transfer then
// fails and drops the stream.
bool PulseStream::CanTransfer() const {
  return (m_direction == Direction::kRecording ? pa_stream_readable_size
                                               : pa_stream_writable_size)(m_stream.get()) > 0;
}

void PulseStream::AwaitTransfer(const std::stop_token& stop) {
  if (m_batchTime.count() > 0) {
    platform::Sleep(m_batchTime, stop);
    // No events were handled during the sleep, so the state of the stream is brought up to date
    // before it is tested.
    m_connection->CatchUp();
  }
  m_connection->RunUntil([this] { return !IsOpen() || ShouldMove() || CanTransfer(); }, std::nullopt, stop);
}

// Takes one fragment, of whatever size, and calls the handler for each buffer it completes. With
// 1500 of 1920 bytes gathered, a fragment of 1000 gives 420 to finish that buffer and leaves 580
// in the next. False means that nothing is left or the stream has failed.
bool PulseStream::Record() {
  const void* data = nullptr;
  size_t size = 0;
  if (pa_stream_peek(m_stream.get(), &data, &size) < 0) {
    m_stream.reset();
    return false;
  }
  // Nothing was peeked, so there is nothing to drop either.
  if (size == 0) return false;
  const auto buffer = std::as_writable_bytes(std::span(m_buffer));
  for (size_t offset = 0; offset < size;) {
    const auto part =
        buffer.subspan(m_recordedBytes, std::min(size - offset, buffer.size() - m_recordedBytes));
    if (data) {
      std::memcpy(part.data(), static_cast<const std::byte*>(data) + offset, part.size());
    } else {
      std::ranges::fill(part, std::byte{0});  // A hole in the stream.
    }
    offset += part.size();
    m_recordedBytes = (m_recordedBytes + part.size()) % buffer.size();
    if (m_recordedBytes == 0) m_handler(m_buffer);
  }
  // Ends the validity of `data`, so it follows the last copy.
  pa_stream_drop(m_stream.get());
  return true;
}

// Writes a whole buffer each time, with silence after what the handler supplied. If it fills 300
// of 480 stereo frames, the samples from 600 on are zero and m_ranDry is set, so Run drains the
// stream when stopped.
void PulseStream::Play() {
  std::ranges::fill(m_buffer, 0);
  // The limit keeps the subspan below within the buffer, whatever the handler returns.
  const size_t filled = std::min(m_handler(m_buffer), m_format.framesPerBuffer);
  std::ranges::fill(std::span(m_buffer).subspan(filled * static_cast<size_t>(m_format.channels)), 0);
  m_ranDry = filled < m_format.framesPerBuffer;
  // Without a function to free the data libpulse copies it, so m_buffer can be reused at once.
  if (pa_stream_write(m_stream.get(), m_buffer.data(), std::span(m_buffer).size_bytes(), nullptr, 0,
                      PA_SEEK_RELATIVE) < 0) {
    m_stream.reset();
  }
}

}  // namespace HALVORAN_AUDIO
