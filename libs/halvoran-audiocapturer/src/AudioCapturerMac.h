#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "libs/halvoran-audiocapturer/src/AudioCapturer.h"
#include "libs/halvoran-audiocapturer/src/DefaultOutput.h"
#include "platform/base/include/Mutex.h"

namespace HALVORAN_AUDIOCAPTURER {

/// The capturer's state machine. It never touches a sample: the handler does the recording and the playing.
/// The handler is called under the capturer's lock, and the sink's notices after it is let go, so that a sink
/// may call the capturer from any thread.
class AudioCapturerMac final : public AudioCapturer, public HALVORAN_AUDIO::IAudioDeviceObserver {
 public:
  AudioCapturerMac() = default;
  ~AudioCapturerMac() override;

  void Init(const char* logDir, int logType) override EXCLUDES(m_mutex);
  void SetAudioCaptureHandler(IAudioCaptureHandler* handler) override EXCLUDES(m_mutex);
  void SetProfile(SamplingRate rate, BytesPerSample bytes, Channels channels) override EXCLUDES(m_mutex);
  bool Start(AudioCapturerSink* sink) override EXCLUDES(m_mutex);
  void Stop() override EXCLUDES(m_mutex);

  /// Gives the user's output back if it is borrowed, without a call to the client, which may be gone by now.
  void Abandon() EXCLUDES(m_mutex);

  void OnAudioDefaultOutputDeviceChange(const HALVORAN_AUDIO::AudioDevice& previous,
                                        const HALVORAN_AUDIO::AudioDevice& current) override;
  void OnPlayoutDeviceAdded(const HALVORAN_AUDIO::AudioDevice* added, int addedCount,
                            const HALVORAN_AUDIO::AudioDevice*, int, const HALVORAN_AUDIO::AudioDevice*,
                            int) override;

 private:
  enum class AudioCapturerState : int32_t { kStopped = 0, kLoading = 1, kCapturing = 2 };

  /// What the handler's data callback and a deferred start hold in place of `this`, since both may outlive
  /// it.
  struct Link {
    explicit Link(AudioCapturerMac* owner) : capturer(owner) {}

    AudioCapturerMac* capturer;  ///< Null once destroyed. Main thread only.
    std::mutex mutex;            ///< Held while the sink is given data, and while it is replaced.
    AudioCapturerSink* sink = nullptr;
  };

  void runDeferredStart() EXCLUDES(m_mutex);

  /// Starts the handler's capture. True when it runs, and the sink is then to be told.
  bool startAudioCapture() REQUIRES(m_mutex);
  bool loadVirtualDeviceAndDeferStart() REQUIRES(m_mutex);
  void setSink(AudioCapturerSink* sink);
  AudioCapturerSink* sink();
  void setState(AudioCapturerState state) REQUIRES(m_mutex);

  /// Held throughout each operation but for the sink's notices. The notifications do without it.
  platform::Mutex m_mutex;
  std::atomic<AudioCapturerState> m_state = AudioCapturerState::kStopped;
  IAudioCaptureHandler* m_handler GUARDED_BY(m_mutex) = nullptr;
  SamplingRate m_sampleRate GUARDED_BY(m_mutex) = SamplingRate::k48000;
  BytesPerSample m_bytesPerSample GUARDED_BY(m_mutex) = BytesPerSample::kTwo;
  Channels m_channels GUARDED_BY(m_mutex) = Channels::kStereo;
  const std::shared_ptr<Link> m_link = std::make_shared<Link>(this);
  DefaultOutput m_defaultOutput;  ///< Last, so that the notifications end first.
};

}  // namespace HALVORAN_AUDIOCAPTURER
