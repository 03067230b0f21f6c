#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/audio/include/IAudioDeviceManager.h"
#include "platform/engine-kit/include/VireoDeviceManagers.h"
#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

/// The choice of a microphone and a speaker, and their streams.
class AudioDevices final : public VireoAudioDeviceManager, private HALVORAN_AUDIO::IAudioDataObserver {
 public:
  using BlockHandler = std::function<void(const VireoAudioFrameData&)>;
  using FillHandler = std::function<void(std::span<int16_t>)>;

  /// The first two are called on the audio service's threads, `onChoice` on the one that chooses a
  /// microphone.
  AudioDevices(BlockHandler onRecorded, FillHandler fillSpeaker, std::function<void()> onChoice);

  VireoDeviceCollection enumeratePlaybackDevices() override;
  VireoDeviceCollection enumerateRecordingDevices() override;
  int getPlaybackDeviceInfo(std::string& name, std::string& deviceId) override;
  int getRecordingDeviceInfo(std::string& name, std::string& deviceId) override;
  int setPlaybackDevice(const std::string& deviceId) override;
  int setRecordingDevice(const std::string& deviceId) override;
  int setPlaybackDeviceVolume(int volume) override;
  int setRecordingDeviceVolume(int volume) override;
  int getPlaybackDeviceVolume(uint32_t* volume) override;
  int getRecordingDeviceVolume(uint32_t* volume) override;

  // Each starts or stops its stream as needed, and is for one thread. The answer is `kVireoOk`
  // while the stream runs, and `kVireoFailed` for a device that does not start.
  int Record(bool needed);
  int Play(bool needed);

 private:
  int OnRecordingData(void* data, size_t frames) override;
  int GetPlayoutData(void* buffer, size_t frames) override;

  const BlockHandler m_onRecorded;
  const FillHandler m_fillSpeaker;
  const std::function<void()> m_onChoice;
  std::string m_recordedId;  ///< Empty while nothing is recorded.
  bool m_playing = false;
  HALVORAN_AUDIO::AudioDeviceManagerPtr m_manager;
};

}  // namespace platform::engine_kit
