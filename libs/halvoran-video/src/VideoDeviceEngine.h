#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "libs/halvoran-video/src/Components.h"
#include "platform/base/include/ObserverList.h"

namespace HALVORAN_VIDEO {

/// Selection, hot-plug and capture each have a lock of their own, so an observer of one may use the others.
class VideoDeviceEngine final : public IVideoDeviceEngine, public IVideoDeviceNotifier::VideoDeviceListener {
 public:
  VideoDeviceEngine();

  StatusCode Init(bool& cameraSet) override;
  void Uninit() override;
  StatusCode BindVideoDeviceObserver(IVideoDeviceObserver* observer) override;
  void UnbindVideoDeviceObserver(IVideoDeviceObserver* observer) override;
  StatusCode BindVideoRenderObserver(IVideoRenderObserver* observer) override;
  StatusCode CameraAuthorizedStatus(AuthorizationStatus& out) override;
  StatusCode RequestCameraAccessPermission(void (*callback)(const AuthorizationStatus&)) override;
  StatusCode StartCapture(const char* deviceId, IVideoFrameObserver* observer) override;
  void StopCapture() override;
  StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps,
                             HALVORAN_COMMON::VideoFrameEncodeType encodeType) override;
  StatusCode VideoDevices(VideoDevice* out, unsigned& count) override;
  StatusCode SetVideoDevice(const char* deviceId) override;
  StatusCode CurrentVideoDevice(VideoDevice& out) override;
  void GetVideoDeviceStatus(const char* deviceId, VideoDeviceStatus& out) override;
  StatusCode DeviceSupportResolutions(const char* deviceId, VideoResolution* out, unsigned& count) override;
  void UnbindVideoRenderObserver(IVideoRenderObserver* observer) override;
  void UnbindVideoFrameObserver(IVideoFrameObserver* observer) override;

  void OnDevicesChanged() override;

 private:
  using DeviceList = std::vector<VideoDevice>;

  std::optional<DeviceList> allVideoDevices();
  std::optional<DeviceList> updatedVideoDeviceList();
  StatusCode checkCameraPermission();
  void selectFirstUsableDevice();
  StatusCode setCaptureDevice(const char* deviceId);

  const std::unique_ptr<IVideoDeviceUtils> m_videoDeviceUtils;
  const std::unique_ptr<IMediaDeviceAuthorization> m_mediaDeviceAuthorization;

  std::recursive_mutex m_selectionMutex;  ///< Guards the next three. Held while the render observer is asked.
  std::optional<VideoDevice> m_currentDevice;
  IVideoRenderObserver* m_videoRenderObserver = nullptr;
  bool m_initialized = false;

  std::recursive_mutex m_captureMutex;  ///< Guards the next two.
  const std::unique_ptr<VideoCaptureBaseImpl> m_videoCapture;
  std::optional<IVideoFrameObserver*> m_videoFrameObserver;  ///< Has a value while a capture runs.

  std::mutex m_listMutex;     ///< Guards the next two.
  DeviceList m_videoDevices;  ///< What the observers know of.
  bool m_isObserved = false;

  platform::ObserverList<IVideoDeviceObserver> m_videoDeviceObservers;
  const std::unique_ptr<IVideoDeviceNotifier>
      m_videoDeviceNotifier;  ///< Last, so that its thread ends first.
};

}  // namespace HALVORAN_VIDEO
