#pragma once

#include "platform/audio/include/AudioDevice.h"
#include "platform/audio/include/AudioObservers.h"
#include "platform/base/include/Export.h"
#include "platform/base/include/Owned.h"

namespace HALVORAN_AUDIO {

/// One consumer's view of the microphones and speakers. Any thread may call it; results are AudioResult
/// values, and volumes run from 0 to 100. Without a sound server there are simply no devices, until one
/// appears.
///
/// The current device is the one selected last, while it is present, and otherwise the system's default.
/// The virtual output is current only when selected: nobody hears it, and it hears no microphone.
///
/// Playout, and a recording of the current microphone, follow the current device of their kind: what they
/// play or record is always what GetCurrentPlayoutDevice and GetCurrentRecordingDevice name. A recording
/// started on a device of its own stays there; while that is away it delivers nothing, and it resumes when
/// the same device returns.
class IAudioDeviceManager {
 public:
  /// Stops every stream and releases the observers.
  virtual ~IAudioDeviceManager() = default;

  /// Binds `observer`, which may be null, and tells whether there is a device of each kind.
  virtual int Init(IAudioStreamObserver* observer, bool* recordingAvailable, bool* playoutAvailable) = 0;
  virtual int InitRecording(IAudioStreamObserver* observer, bool* available) = 0;
  virtual int InitPlayout(IAudioStreamObserver* observer, bool* available) = 0;

  /// Forgets the selected devices. Streams and observers stay.
  virtual int Uninit() = 0;

  /// Replaces the device observer, which hears of every change from now on.
  virtual int BindAudioDeviceObserver(IAudioDeviceObserver* observer) = 0;

  /// Replaces the render observer; null removes it.
  virtual int SetExternalAudioRender(IAudioRenderObserver* observer) = 0;

  // Each waits for a call that is under way on another thread.
  virtual void UnbindAudioStreamObserver(IAudioStreamObserver* observer) = 0;
  virtual void UnbindAudioDeviceObserver(IAudioDeviceObserver* observer) = 0;
  virtual void UnbindAudioRenderObserver(IAudioRenderObserver* observer) = 0;

  /// `devices` has room for kMaxDeviceNumber records, which takes the first ones. `count` is the number of
  /// devices found, which is more than were written when the list was cut.
  virtual int GetRecordingDevices(AudioDevice* devices, int* count) = 0;
  virtual int SetRecordingDevice(const char* deviceId, bool setSystemDefaultDevice) = 0;
  virtual int GetCurrentRecordingDevice(AudioDevice* device) = 0;
  virtual int GetRecordingDeviceStatus(const char* deviceId, int* status) = 0;
  virtual int GetRecordingDeviceVolumeAbility(const char* deviceId, AudioVolumeAbility* ability) = 0;
  virtual int GetRecordingVolume(int* volume) = 0;
  virtual int SetRecordingVolume(int volume) = 0;
  virtual int MuteRecording() = 0;
  virtual int UnmuteRecording() = 0;

  /// Fails, leaving `status` alone, when there is no sound server to ask.
  virtual int RecordingAuthorizedStatus(AuthorizationStatus* status) = 0;
  virtual int RequestRecordingPermission(void (*onResult)(const AuthorizationStatus&)) = 0;

  /// Records `deviceId`, or the current device when it is null. There is one recording per `context`,
  /// and a second start replaces it.
  virtual int StartRecording(const char* deviceId, IAudioDataObserver* observer,
                             const AudioStreamFormat& format, void* context) = 0;

  /// No call of the recording's observer is under way or follows once this returns.
  virtual int StopRecording(void* context) = 0;

  // The same for playout.
  virtual int GetPlayoutDevices(AudioDevice* devices, int* count) = 0;
  virtual int SetPlayoutDevice(const char* deviceId, bool setSystemDefaultDevice) = 0;
  virtual int GetCurrentPlayoutDevice(AudioDevice* device) = 0;
  virtual int GetPlayoutDeviceStatus(const char* deviceId, int* status) = 0;
  virtual int GetPlayoutDeviceVolumeAbility(const char* deviceId, AudioVolumeAbility* ability) = 0;
  virtual int GetPlayoutVolume(int* volume) = 0;
  virtual int SetPlayoutVolume(int volume) = 0;

  /// Sets the volume of the system's default output, whichever device is current.
  virtual int SetSystemPlayoutVolume(int volume) = 0;
  virtual int MutePlayout() = 0;
  virtual int UnmutePlayout() = 0;
  virtual int StartPlayout(IAudioDataObserver* observer, const AudioStreamFormat& format, void* context) = 0;

  /// Cuts the sound off, unless the observer had run out of it: then its last few blocks are heard first.
  virtual int StopPlayout(void* context) = 0;
};

extern "C" {
/// Never null, and free of cost until used. This back end keeps no log and ignores both arguments.
HALVORAN_EXPORT IAudioDeviceManager* CreateAudioDeviceManager(const char* logDir, int logVersion);
HALVORAN_EXPORT void DestroyAudioDeviceManager(IAudioDeviceManager* manager);
}

using AudioDeviceManagerPtr = platform::Owned<IAudioDeviceManager, &DestroyAudioDeviceManager>;

}  // namespace HALVORAN_AUDIO
