#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "libs/halvoran-device/src/CaptureCardHandler.h"
#include "libs/halvoran-device/src/DeviceObservers.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"
#include "libs/halvoran-device/src/MediaObservers.h"
#include "platform/audio/include/AudioObserverBinding.h"
#include "platform/audio/include/IAudioDeviceManager.h"

namespace HALVORAN_DEVICE {

/// Joins the three device libraries behind `HalvoranDevice`, which documents the operations.
class DeviceManagerImpl final : public HALVORAN_VIDEO::IVideoFrameObserver {
 public:
  using Callbacks = HalvoranDevice::DeviceChangeCallbacks;

  // DeviceManagerImpl.cpp
  DeviceManagerImpl(const std::string& logDir, int logVersion);
  ~DeviceManagerImpl() override;
  bool init(const Callbacks& callbacks, bool& recordingAvailable, bool& playoutAvailable,
            bool& cameraAvailable, bool& recordingPermissionNeeded, bool& cameraPermissionNeeded);
  bool initVideo(const Callbacks& callbacks, bool& cameraAvailable, bool& cameraPermissionNeeded);
  bool initAudio(const Callbacks& callbacks, bool initRecording, bool& recordingAvailable, bool initPlayout,
                 bool& playoutAvailable, bool& recordingPermissionNeeded);
  bool initCaptureCard(const Callbacks& callbacks);
  bool uninit();
  HALVORAN_VIDEO::AuthorizationStatus getVideoDeviceAuthorizationStatus() const;
  HALVORAN_AUDIO::AuthorizationStatus getRecordingDeviceAuthorizationStatus() const;
  void requestVideoDevicePermission(const PermissionCallback& onResult);
  void requestRecordingDevicePermission(const PermissionCallback& onResult);

  // DeviceManagerVideo.cpp
  bool getVideoDevices(std::vector<DeviceInfo>& devices) const;
  std::string getVideoDevice() const;
  bool setVideoDevice(const std::string& id);
  HALVORAN_VIDEO::VideoDeviceStatus getVideoStatus(const std::string& id) const;
  bool getVideoResolution(const std::string& id, std::vector<DeviceResolution>& resolutions) const;
  bool setVideoRenderObserver(const SetDeviceHook& onSetVideoDevice);
  bool setVideoFrameObserver(const VideoFrameCallback& onFrame);
  bool startVideoCapture(const char* deviceId, bool& permissionNotDetermined);
  bool stopVideoCapture();
  bool OnVideoFrame(const void* i420, int width, int height, unsigned long long timestamp) override;
  bool getCaptureCardDevices(std::vector<DeviceInfo>& devices) const;
  bool getCaptureCardSignalDevices(std::vector<DeviceInfo>& devices) const;
  bool setCaptureVideoProfile(unsigned width, unsigned height, unsigned fps);
  bool setCaptureAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels);
  bool startCardCapture(const std::string& cardId, const VideoFrameCallback& onVideo,
                        const CardAudioCallback& onAudio);
  bool stopCardCapture();

  // DeviceManagerAudio.cpp. A type is `kRecording` or `kPlayout`.
  bool getAudioDevices(DeviceType type, std::vector<DeviceInfo>& devices) const;
  std::string getAudioDevice(DeviceType type) const;
  bool setAudioDevice(DeviceType type, const std::string& id, bool setSystemDefaultDevice);
  int getAudioStatus(DeviceType type, const std::string& id) const;
  bool setAudioDeviceVolume(DeviceType type, int volume);
  int getAudioDeviceVolume(DeviceType type) const;
  bool setSystemPlayoutVolume(int volume);
  bool setAudioDeviceMute(DeviceType type, bool mute);
  HALVORAN_AUDIO::AudioVolumeAbility getRecordingDeviceVolumeAbility(const std::string& id) const;
  HALVORAN_AUDIO::AudioVolumeAbility getPlayoutDeviceVolumeAbility(const std::string& id) const;
  bool setAudioRenderObserver(const SetDeviceHook& onSetRecordingDevice,
                              const SetDeviceHook& onSetPlayoutDevice,
                              const SetVolumeHook& onSetRecordingVolume,
                              const SetVolumeHook& onSetPlayoutVolume);
  bool setAudioFrameObserver(const StreamFormatCallback& onFormat,
                             const RecordingDataCallback& onRecordingData,
                             const PlayoutDataCallback& onPlayoutData);
  /// Answers the new owner's id, which is never 0.
  uint64_t registerAudioFrameObserver(const StreamFormatCallback& onFormat,
                                      const RecordingDataCallback& onRecordingData,
                                      const PlayoutDataCallback& onPlayoutData);
  /// Empties the callbacks when `id` still owns them.
  void releaseAudioFrameObserver(uint64_t id);
  bool startAudioCapture(DeviceType type, bool& permissionNotDetermined, void* context,
                         const HALVORAN_AUDIO::AudioStreamFormat& format);
  bool stopAudioCapture(DeviceType type, void* context);

 private:
  void setAudioFrameCallbacks(uint64_t owner, const StreamFormatCallback& onFormat,
                              const RecordingDataCallback& onRecordingData,
                              const PlayoutDataCallback& onPlayoutData);

  SharedCallback<VideoFrameCallback> m_videoFrameCallback;
  std::mutex m_audioFrameMutex;    ///< Guards the next two, and keeps the three sound callbacks of one owner.
  uint64_t m_audioFrameOwner = 0;  ///< 0 when set without a registration.
  uint64_t m_lastAudioFrameOwner = 0;
  AudioDataObserver m_audioDataObserver;
  AudioStreamObserver m_audioStreamObserver;
  AudioRenderObserver m_audioRenderObserver;
  VideoRenderObserver m_videoRenderObserver;
  CaptureCardVideoFrameObserver m_captureCardVideoFrameObserver;
  CaptureCardAudioFrameObserver m_captureCardAudioFrameObserver;

  // Null until their init operation has run.
  std::unique_ptr<VideoDeviceObserver> m_videoDeviceObserver;
  std::unique_ptr<CaptureCardObserver> m_captureCardObserver;

  // The camera engine and the card manager belong to the process, so the destructor takes back whatever they
  // were given. The audio manager is ours, and the destructor ends it, and what is bound to it, first.
  HALVORAN_VIDEO::IVideoDeviceEngine* m_pVideoDeviceEngine = nullptr;
  HALVORAN_AUDIO::AudioDeviceManagerPtr m_pAudioDeviceEngine;
  // Empty until their init or set operation has run.
  std::optional<HALVORAN_AUDIO::AudioStreamObserverBinding> m_audioStreamBinding;
  std::optional<HALVORAN_AUDIO::AudioRenderObserverBinding> m_audioRenderBinding;
  std::unique_ptr<AudioDeviceObserver> m_audioDeviceObserver;
  HALVORAN_CAPTURECARD::IHalvoranCaptureCardManager* m_pCaptureCardManager = nullptr;
  std::unique_ptr<CaptureCardHandler> m_captureCardHandler;
};

}  // namespace HALVORAN_DEVICE
