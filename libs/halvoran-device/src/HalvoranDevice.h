#pragma once

#include <memory>
#include <string>
#include <vector>

#include "libs/halvoran-device/src/AudioFrameRegistration.h"
#include "libs/halvoran-device/src/Callbacks.h"
#include "libs/halvoran-device/src/DeviceInfo.h"
#include "libs/halvoran-video/src/IVideoDeviceEngine.h"
#include "platform/audio/include/AudioDevice.h"

namespace HALVORAN_DEVICE {

class DeviceManagerImpl;

/// One consumer's cameras, microphones, speakers and capture cards: lists, selection, volume, hot-plug and
/// capture.
///
/// Several objects may live in one process. They share the current camera, the camera capture and the card
/// capture; each has a current microphone and speaker, and sound streams, of its own.
///
/// The consumer calls it from one thread, except that queries and the starts and stops of sound may come from
/// any. Callbacks run on the libraries' threads. None may stop its own capture or destroy the
/// object. A failure is logged and answered with false, an empty id or a volume of 0, and leaves a list as it
/// was.
class HalvoranDevice {
 public:
  struct DeviceChangeCallbacks {
    DeviceListCallback onVideoDeviceAdded;
    DeviceListCallback onVideoDeviceRemoved;
    DeviceListCallback onRecordingDeviceAdded;
    DeviceListCallback onRecordingDeviceRemoved;
    DeviceListCallback onPlayoutDeviceAdded;
    DeviceListCallback onPlayoutDeviceRemoved;
    DeviceListCallback onCaptureCardDeviceAdded;
    DeviceListCallback onCaptureCardDeviceRemoved;
    DeviceListCallback onCaptureCardSignalAdded;
    DeviceListCallback onCaptureCardSignalRemoved;
    VolumeCallback onPlayoutVolumeChanged;
    VolumeCallback onRecordVolumeIncrease;
    VolumeCallback onRecordVolumeDecrease;
  };

  /// Creates the logger "DEVICE". No device is touched yet.
  HalvoranDevice(const std::string& logDir, int logVersion);

  /// Ends this object's captures. No callback is under way or follows afterwards.
  ~HalvoranDevice();

  /// Sets up cameras, sound and cards; true when the first two succeeded, which needs no device to be
  /// present. Each init operation may be repeated and replaces the callbacks of its kinds.
  bool init(const DeviceChangeCallbacks& callbacks, bool& recordingAvailable, bool& playoutAvailable,
            bool& cameraAvailable, bool& recordingPermissionNeeded, bool& cameraPermissionNeeded);
  bool initAudio(const DeviceChangeCallbacks& callbacks, bool initRecording, bool& recordingAvailable,
                 bool initPlayout, bool& playoutAvailable, bool& recordingPermissionNeeded);
  bool initVideo(const DeviceChangeCallbacks& callbacks, bool& cameraAvailable, bool& cameraPermissionNeeded);

  /// Forgets the selected devices. Callbacks stay and captures go on.
  bool uninit();

  // Cameras
  bool getVideoDevices(std::vector<DeviceInfo>& devices) const;
  std::string getVideoDevice() const;
  bool setVideoDevice(const std::string& id);
  HALVORAN_VIDEO::VideoDeviceStatus getVideoStatus(const std::string& id) const;
  bool getVideoResolution(const std::string& id, std::vector<DeviceResolution>& resolutions) const;
  HALVORAN_VIDEO::AuthorizationStatus getVideoDeviceAuthorizationStatus() const;
  /// A request replaces the callback of one that is still unanswered. The answer may outlive this object.
  void requestVideoDevicePermission(const PermissionCallback& onResult);
  bool setVideoRenderObserver(const SetDeviceHook& onSetVideoDevice);
  bool setVideoFrameObserver(const VideoFrameCallback& onFrame);
  bool startVideoCapture(const char* deviceId, bool& permissionNotDetermined);
  bool stopVideoCapture();

  // Microphones. Volumes run from 0 to 100, and a status is an AudioDeviceStatus.
  bool getRecordingDevices(std::vector<DeviceInfo>& devices) const;
  std::string getRecordingDevice() const;
  bool setRecordingDevice(const std::string& id, bool setSystemDefaultDevice);
  int getRecordingStatus(const std::string& id) const;
  bool setRecordingDeviceVolume(int volume);
  int getRecordingDeviceVolume() const;
  bool setRecordingDeviceMute(bool mute);
  HALVORAN_AUDIO::AudioVolumeAbility getRecordingDeviceVolumeAbility(const std::string& id) const;
  HALVORAN_AUDIO::AuthorizationStatus getRecordingDeviceAuthorizationStatus() const;
  void requestRecordingDevicePermission(const PermissionCallback& onResult);

  // Speakers
  bool getPlayoutDevices(std::vector<DeviceInfo>& devices) const;
  std::string getPlayoutDevice() const;
  bool setPlayoutDevice(const std::string& id, bool setSystemDefaultDevice);
  int getPlayoutStatus(const std::string& id) const;
  bool setPlayoutDeviceVolume(int volume);
  int getPlayoutDeviceVolume() const;
  bool setPlayoutDeviceMute(bool mute);
  bool setSystemPlayoutDeviceVolume(int volume);
  HALVORAN_AUDIO::AudioVolumeAbility getPlayoutDeviceVolumeAbility(const std::string& id) const;

  /// From now on the hooks apply every change of device and volume, and mutes are left to the consumer.
  bool setAudioRenderObserver(const SetDeviceHook& onSetRecordingDevice,
                              const SetDeviceHook& onSetPlayoutDevice,
                              const SetVolumeHook& onSetRecordingVolume,
                              const SetVolumeHook& onSetPlayoutVolume);

  /// Serves all of this object's recordings and playouts. Waits for a call of the earlier callbacks that is
  /// under way.
  bool setAudioFrameObserver(const StreamFormatCallback& onFormat,
                             const RecordingDataCallback& onRecordingData,
                             const PlayoutDataCallback& onPlayoutData);
  /// The same for one of several users that take turns: the callbacks are the answer's until another user
  /// sets or registers its own, and ending the answer empties them only while they are still its own. Not
  /// from a sound callback.
  [[nodiscard]] AudioFrameRegistration registerAudioFrameObserver(
      const StreamFormatCallback& onFormat, const RecordingDataCallback& onRecordingData,
      const PlayoutDataCallback& onPlayoutData);

  // Each `context` has one recording, in the format of the microphone that is current when it starts, and one
  // playout; both follow the current device of their kind. When a stop returns, its stream's callback is not
  // under way and does not follow.
  bool startRecordingCapture(bool& permissionNotDetermined, void* context);
  bool stopRecordingCapture(void* context);
  bool startPlayoutCapture(bool& permissionNotDetermined, const HALVORAN_AUDIO::AudioStreamFormat& format,
                           void* context);
  bool stopPlayoutCapture(void* context);

  // Capture cards, which need `init`. The profiles apply to the next start.
  bool getCaptureCardDevices(std::vector<DeviceInfo>& devices) const;
  bool getCaptureCardSignalDevices(std::vector<DeviceInfo>& devices) const;
  bool setCaptureVideoProfile(unsigned width, unsigned height, unsigned fps);
  bool setCaptureAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels);
  /// Captures sound only when `onAudio` is given. A picture that starts without its sound counts as success.
  bool startCardCapture(const std::string& cardId, const VideoFrameCallback& onVideo,
                        const CardAudioCallback& onAudio);
  bool stopCardCapture();

 private:
  friend class AudioFrameRegistration;
  void releaseAudioFrameObserver(uint64_t id);

  std::unique_ptr<DeviceManagerImpl> m_pImpl;
};

}  // namespace HALVORAN_DEVICE
