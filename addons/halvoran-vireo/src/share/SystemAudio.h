#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "addons/halvoran-vireo/src/share/AudioPlayback.h"
#include "libs/halvoran-audiocapturer/src/AudioCapturer.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"

namespace HALVORAN_VIREO {

/// The computer's own sound during a share. The process's capturer moves the default output to a virtual
/// device; this class records that device for it, hands each block on, and plays it on the real speaker.
/// The engine follows the recording device, so meanwhile the meeting hears the computer in the user's place.
class SystemAudio final : public HALVORAN_AUDIOCAPTURER::AudioCapturerSink,
                          public HALVORAN_AUDIOCAPTURER::IAudioCaptureHandler {
 public:
  /// Lent a block of interleaved samples, on the recording thread.
  using AudioFrameCallback = std::function<void(const int8_t* data, uint32_t frames, uint32_t bytesPerSample,
                                                uint32_t channels, uint32_t sampleRate)>;
  /// Answers the id of the microphone that the meeting hears. Any thread.
  using MicrophoneQuery = std::function<std::string()>;

  SystemAudio(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device, AudioFrameCallback onAudioFrame,
              MicrophoneQuery microphoneInUse);
  ~SystemAudio() override;

  /// Lets the next `StartAudioCapturer` start. Called before a share's capture begins.
  void OpenForShare();
  /// Both do nothing when there is nothing to do. A share that ends by itself stops from its capture thread,
  /// which may come before the start: a stop refuses every start until the next `OpenForShare`, so that no
  /// capture outlives its share.
  void StartAudioCapturer();
  void StopAudioCapturer();

 private:
  void SetAudioCaptureDevice(const char* uid) override;
  void SetAudioPlaybackDevice(const char* uid) override;
  void SetAudioCaptureProfile(HALVORAN_AUDIOCAPTURER::SamplingRate rate,
                              HALVORAN_AUDIOCAPTURER::BytesPerSample bytes,
                              HALVORAN_AUDIOCAPTURER::Channels channels) override;
  void StartAudioCapture(const DataCallback& deliver) override;
  void StopAudioCapture() override;

  /// The first real microphone that is left, in the place of one that went during the share.
  void RecordAnotherMicrophone();

  void OnAudioCapturerStart() override;
  void OnAudioCapturerStop() override;
  void OnAudioCapturerData(const void* data, uint32_t sampleRate, uint32_t frames, uint32_t bytesPerSample,
                           uint32_t channels) override;

  const std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> m_device;
  const AudioFrameCallback m_onAudioFrame;
  const MicrophoneQuery m_microphoneInUse;
  AudioPlayback m_playback;

  // Written and read in calls from the capturer, which makes one at a time.
  std::string m_captureDevice;
  std::string m_replacedMicrophone;

  std::mutex m_mutex;  ///< Serialises starting and stopping; guards `m_capturer` and `m_open`.
  HALVORAN_AUDIOCAPTURER::AudioCapturer* m_capturer = nullptr;  ///< Set while we have it started.
  bool m_open = false;                                          ///< From `OpenForShare` to the next stop.

  std::atomic<bool> m_firstAudioData = true;
  // The recording's format, as the device last reported it.
  std::atomic<uint32_t> m_sampleRate = 0;
  std::atomic<uint32_t> m_channels = 0;

  /// The device's sound callbacks, which use everything above. Last, so that it is let go first.
  HALVORAN_DEVICE::AudioFrameRegistration m_soundCallbacks;
};

}  // namespace HALVORAN_VIREO
