#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "libs/halvoran-audiocapturer/src/AudioCapturer.h"
#include "libs/halvoran-audiocapturer/src/DefaultOutput.h"

namespace HALVORAN_AUDIOCAPTURER {

/// The capturer's state machine. It never touches a sample: the handler does the recording and the playing.
class AudioCapturerMac final : public AudioCapturer, public HALVORAN_AUDIO::IAudioDeviceObserver {
 public:
  AudioCapturerMac() = default;
  ~AudioCapturerMac() override;

  void Init(const char* logDir, int logType) override;
  void SetAudioCaptureHandler(IAudioCaptureHandler* handler) override;
  void SetProfile(SamplingRate rate, BytesPerSample bytes, Channels channels) override;
  bool Start(AudioCapturerSink* sink) override;
  void Stop() override;

  /// Gives the user's output back if it is borrowed, without a call to the client, which may be gone by now.
  void Abandon();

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

  void runDeferredStart();

  // These need `m_mutex`.
  bool startAudioCapture();
  bool loadVirtualDeviceAndDeferStart();
  void setSink(AudioCapturerSink* sink);
  void setState(AudioCapturerState state);

  /// Held throughout each operation. The notifications do without it.
  std::recursive_mutex m_mutex;
  std::atomic<AudioCapturerState> m_state = AudioCapturerState::kStopped;
  IAudioCaptureHandler* m_handler = nullptr;
  SamplingRate m_sampleRate = SamplingRate::k48000;
  BytesPerSample m_bytesPerSample = BytesPerSample::kTwo;
  Channels m_channels = Channels::kStereo;
  const std::shared_ptr<Link> m_link = std::make_shared<Link>(this);
  DefaultOutput m_defaultOutput;  ///< Last, so that the notifications end first.
};

}  // namespace HALVORAN_AUDIOCAPTURER
