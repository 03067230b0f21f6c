#pragma once

#include <functional>

#include "platform/base/include/Export.h"

// The public face of libhalvoran-audiocapturer.

namespace HALVORAN_AUDIOCAPTURER {

// The value of each is the plain number.
enum class SamplingRate : unsigned { k48000 = 48000 };
enum class BytesPerSample : unsigned { kTwo = 2 };
enum class Channels : unsigned { kMono = 1, kStereo = 2 };

/// Receives the system's sound. The notices come on the thread that starts or stops the capture, the data on
/// the handler's capture thread.
class AudioCapturerSink {
 public:
  virtual ~AudioCapturerSink() = default;
  virtual void OnAudioCapturerStart() = 0;
  /// Also follows a start that was stopped while it still waited for the virtual device.
  virtual void OnAudioCapturerStop() = 0;
  /// The arguments are the handler's, unchanged. It must not call the capturer.
  virtual void OnAudioCapturerData(const void* data, unsigned sampleRate, unsigned frames,
                                   unsigned bytesPerSample, unsigned channels) = 0;
};

/// The client's back end, which records and plays on the devices that the capturer names.
class IAudioCaptureHandler {
 public:
  using DataCallback = std::function<void(const void* data, unsigned sampleRate, unsigned frames,
                                          unsigned bytesPerSample, unsigned channels)>;

  virtual ~IAudioCaptureHandler() = default;
  virtual void SetAudioCaptureDevice(const char* uid) = 0;
  /// Where the user goes on hearing the captured sound. Never the virtual device.
  virtual void SetAudioPlaybackDevice(const char* uid) = 0;
  virtual void SetAudioCaptureProfile(SamplingRate rate, BytesPerSample bytes, Channels channels) = 0;
  /// The handler keeps a copy of `deliver` and calls it with every block.
  virtual void StartAudioCapture(const DataCallback& deliver) = 0;
  virtual void StopAudioCapture() = 0;
};

/// Captures what the computer plays by making a virtual device the default output, and gives the user's
/// output back afterwards: on `Stop`, on `Destroy`, and when the process exits.
///
/// `Create`, `Destroy` and `Init` belong to the main thread; any thread may call the rest. The handler and
/// the sink are not owned.
class HALVORAN_EXPORT AudioCapturer {
 public:
  /// The one capturer of the process, until `Destroy`.
  static AudioCapturer* Create();
  /// Calls neither the handler nor the sink, which gets no further data.
  static void Destroy();

  virtual ~AudioCapturer() = default;

  /// With a `logDir`, creates the logger "AudioCapturer" there.
  virtual void Init(const char* logDir, int logType);
  virtual void SetAudioCaptureHandler(IAudioCaptureHandler* handler);

  /// 48000 Hz, two bytes and stereo until it is called.
  virtual void SetProfile(SamplingRate rate, BytesPerSample bytes, Channels channels) = 0;

  /// Needs `Init` and a handler. Where the virtual device is missing it is installed and loaded, and the
  /// capture begins on the main thread once it has appeared. A start while one is under way answers true and
  /// changes nothing.
  virtual bool Start(AudioCapturerSink* sink) = 0;
  virtual void Stop() = 0;
};

}  // namespace HALVORAN_AUDIOCAPTURER
