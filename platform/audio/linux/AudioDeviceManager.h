#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/audio/include/IAudioDeviceManager.h"
#include "platform/audio/linux/DeviceMonitor.h"
#include "platform/audio/linux/DeviceSelection.h"
#include "platform/audio/linux/PulseStream.h"
#include "platform/audio/linux/ServerControl.h"
#include "platform/base/include/Mutex.h"
#include "platform/base/include/ObserverList.h"

namespace HALVORAN_AUDIO {

/// Keeps no copy of the server's state: each call asks, so it sees every change made before it. Only a server
/// that has answered slowly is not waited for, and answered for from what it last said (see ServerControl).
class AudioDeviceManager final : public IAudioDeviceManager {
 public:
  ~AudioDeviceManager() override;

  int Init(IAudioStreamObserver* observer, bool* recordingAvailable, bool* playoutAvailable) override;
  int InitRecording(IAudioStreamObserver* observer, bool* available) override {
    return Init(observer, available, nullptr);
  }
  int InitPlayout(IAudioStreamObserver* observer, bool* available) override {
    return Init(observer, nullptr, available);
  }
  int Uninit() override;

  int BindAudioDeviceObserver(IAudioDeviceObserver* observer) override;
  int SetExternalAudioRender(IAudioRenderObserver* observer) override;
  void UnbindAudioStreamObserver(IAudioStreamObserver* observer) override;
  void UnbindAudioDeviceObserver(IAudioDeviceObserver* observer) override;
  void UnbindAudioRenderObserver(IAudioRenderObserver* observer) override;

  int GetRecordingDevices(AudioDevice* devices, int* count) override {
    return GetDevices(kRecording, devices, count);
  }
  int SetRecordingDevice(const char* id, bool asDefault) override {
    return SetDevice(kRecording, id, asDefault);
  }
  int GetCurrentRecordingDevice(AudioDevice* device) override { return GetCurrentDevice(kRecording, device); }
  int GetRecordingDeviceStatus(const char* id, int* status) override {
    return GetStatus(kRecording, id, status);
  }
  int GetRecordingDeviceVolumeAbility(const char* id, AudioVolumeAbility* ability) override {
    return GetVolumeAbility(kRecording, id, ability);
  }
  int GetRecordingVolume(int* volume) override { return GetVolume(kRecording, volume); }
  int SetRecordingVolume(int volume) override { return SetVolume(kRecording, volume); }
  int MuteRecording() override { return SetMute(kRecording, true); }
  int UnmuteRecording() override { return SetMute(kRecording, false); }
  int RecordingAuthorizedStatus(AuthorizationStatus* status) override;
  int RequestRecordingPermission(void (*onResult)(const AuthorizationStatus&)) override;
  int StartRecording(const char* deviceId, IAudioDataObserver* observer, const AudioStreamFormat& format,
                     void* context) override;
  int StopRecording(void* context) override { return Stop(kRecording, context); }

  int GetPlayoutDevices(AudioDevice* devices, int* count) override {
    return GetDevices(kPlayout, devices, count);
  }
  int SetPlayoutDevice(const char* id, bool asDefault) override { return SetDevice(kPlayout, id, asDefault); }
  int GetCurrentPlayoutDevice(AudioDevice* device) override { return GetCurrentDevice(kPlayout, device); }
  int GetPlayoutDeviceStatus(const char* id, int* status) override { return GetStatus(kPlayout, id, status); }
  int GetPlayoutDeviceVolumeAbility(const char* id, AudioVolumeAbility* ability) override {
    return GetVolumeAbility(kPlayout, id, ability);
  }
  int GetPlayoutVolume(int* volume) override { return GetVolume(kPlayout, volume); }
  int SetPlayoutVolume(int volume) override { return SetVolume(kPlayout, volume); }
  int SetSystemPlayoutVolume(int volume) override;
  int MutePlayout() override { return SetMute(kPlayout, true); }
  int UnmutePlayout() override { return SetMute(kPlayout, false); }
  int StartPlayout(IAudioDataObserver* observer, const AudioStreamFormat& format, void* context) override;
  int StopPlayout(void* context) override { return Stop(kPlayout, context); }

 private:
  using enum Direction;

  struct Stream {
    std::unique_ptr<PulseStream> stream;
    /// False for a recording that was started on a device of its own.
    bool onCurrentDevice = true;
  };

  /// Each observer slot holds one observer at most. Calls are made without a lock, and unbinding waits for a
  /// call under way on another thread.
  template <typename Observer>
  using Slot = platform::ObserverList<Observer>;

  int GetDevices(Direction direction, AudioDevice* devices, int* count);
  int SetDevice(Direction direction, const char* id, bool asDefault);
  int GetCurrentDevice(Direction direction, AudioDevice* device);
  int GetStatus(Direction direction, const char* id, int* status);
  int GetVolumeAbility(Direction direction, const char* id, AudioVolumeAbility* ability);
  int GetVolume(Direction direction, int* volume);
  int SetVolume(Direction direction, int volume);
  int SetMute(Direction direction, bool mute);
  int Start(const Device& device, bool onCurrentDevice, const AudioQueueFormat& format,
            PulseStream::Handler handler, void* context);
  int Stop(Direction direction, void* context) EXCLUDES(m_mutex);
  void StopAll(Direction direction) EXCLUDES(m_mutex);

  /// The device named `id`, or the current one when `id` is null.
  std::optional<Device> Lookup(Direction direction, const char* id = nullptr) EXCLUDES(m_mutex);
  /// Why a stream found no device.
  int MissingDeviceResult();

  void MoveStreamsTo(const Device& device) REQUIRES(m_mutex);

  /// What the render observer answers to `change`; nothing without one.
  template <typename Argument>
  std::optional<bool> AskRender(bool (IAudioRenderObserver::*change)(Argument), Argument argument);

  void AnnounceFormat(const AudioQueueFormat& format);
  void StartMonitor();
  void OnDevicesChanged(const DeviceSnapshot& previous, const DeviceSnapshot& current) EXCLUDES(m_mutex);

  ServerControl m_server;

  /// Guards the selections and the streams. Never held while calling an observer or waiting for a stream,
  /// whose handler may be waiting for it; the streams' own locks come after it.
  platform::Mutex m_mutex;
  PerDirection<DeviceSelection> m_selections GUARDED_BY(m_mutex);
  PerDirection<std::map<void*, Stream>> m_streams GUARDED_BY(m_mutex);

  Slot<IAudioStreamObserver> m_streamObserver;
  Slot<IAudioDeviceObserver> m_deviceObserver;

  Slot<IAudioRenderObserver> m_renderObserver;

  std::once_flag m_monitorStarted;
  std::optional<DeviceMonitor> m_monitor;
};

}  // namespace HALVORAN_AUDIO
