#pragma once

#include <cstddef>

#include "platform/audio/include/AudioDevice.h"

namespace HALVORAN_AUDIO {

/// Learns the format of each recording. It is unbound before it goes, unless its manager goes first: by hand
/// or through an `AudioStreamObserverBinding` held as its last member.
class IAudioStreamObserver {
 public:
  virtual ~IAudioStreamObserver() = default;

  /// Called once per recording, on its thread, before the first block.
  virtual void OnInitAudioData(int sampleRate, unsigned channels, unsigned bitsPerSample) = 0;
};

/// Takes and gives blocks of 10 ms (sampleRate / 100 frames), each stream on a thread of its own.
/// A call may use the manager in any way but to stop or restart its own stream.
class IAudioDataObserver {
 public:
  virtual ~IAudioDataObserver() = default;

  virtual int OnRecordingData(void* data, size_t frames) = 0;

  /// Answers the number of frames filled. The rest of the block is played as silence.
  virtual int GetPlayoutData(void* buffer, size_t frames) = 0;
};

/// Lets a consumer that renders sound by other means apply each change itself, on the thread that asks for
/// it. False refuses the change. After true the manager notes a device as current, and leaves volumes and
/// mutes alone. It is unbound before it goes, unless its manager goes first: by hand or through
/// an `AudioRenderObserverBinding`.
class IAudioRenderObserver {
 public:
  virtual ~IAudioRenderObserver() = default;

  virtual bool OnSetRecordingDevice(const char* deviceId) = 0;
  virtual bool OnSetPlayoutDevice(const char* deviceId) = 0;
  virtual bool OnSetRecordingVolume(int volume) = 0;
  virtual bool OnSetPlayoutVolume(int volume) = 0;
  virtual bool OnMuteRecordingDevice(bool mute) = 0;
  virtual bool OnMutePlayoutDevice(bool mute) = 0;
};

/// Follows the system's devices, on the manager's notification thread. The arrays are valid only during a
/// call. A call may use the manager in any way but to destroy it. It is unbound before it goes, unless its
/// manager goes first: by hand or through an `AudioDeviceObserverBinding` held as its last member.
class IAudioDeviceObserver {
 public:
  virtual ~IAudioDeviceObserver() = default;

  // Each takes (changed, changedCount, previous, previousCount, current, currentCount).
  virtual void OnRecordingDeviceAdded(const AudioDevice*, int, const AudioDevice*, int, const AudioDevice*,
                                      int) {}
  virtual void OnRecordingDeviceRemoved(const AudioDevice*, int, const AudioDevice*, int, const AudioDevice*,
                                        int) {}
  virtual void OnPlayoutDeviceAdded(const AudioDevice*, int, const AudioDevice*, int, const AudioDevice*,
                                    int) {}
  virtual void OnPlayoutDeviceRemoved(const AudioDevice*, int, const AudioDevice*, int, const AudioDevice*,
                                      int) {}

  // The system's default changed. A record with an empty id stands for no device.
  virtual void OnAudioDefaultInputDeviceChange(const AudioDevice& /*previous*/,
                                               const AudioDevice& /*current*/) {}
  virtual void OnAudioDefaultOutputDeviceChange(const AudioDevice& /*previous*/,
                                                const AudioDevice& /*current*/) {}

  // The volume of the manager's current device changed, whoever changed it, or a device of another volume
  // became current because devices came or went or the system's default changed. A selection is no change.
  virtual void OnRecordVolumeDecrease(int /*volume*/) {}
  virtual void OnRecordVolumeIncrease(int /*volume*/) {}
  virtual void OnPlayoutVolumeChanged(int /*volume*/) {}

  /// A device came or went; `status` is an AudioDeviceStatus.
  virtual void OnAudioDeviceStatusChanged(const char* /*deviceId*/, int /*status*/) {}
};

}  // namespace HALVORAN_AUDIO
