#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "libs/halvoran-video/src/Components.h"
#include "platform/base/include/Mutex.h"
#include "platform/base/include/ObserverList.h"

namespace HALVORAN_VIDEO {

/// Selection, hot-plug and capture each have a lock of their own, so an observer of one may use the others.
/// No lock that a caller needs is held while an observer is called.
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
  void selectFirstUsableDevice() REQUIRES(m_selectingMutex) EXCLUDES(m_selectionMutex);
  StatusCode setCaptureDevice(const char* deviceId) REQUIRES(m_selectingMutex) EXCLUDES(m_selectionMutex);
  /// Asks the render observer, if there is one, with no lock held.
  bool renderObserverAccepts(const char* deviceId) EXCLUDES(m_selectionMutex);
  void stopCapture() REQUIRES(m_captureMutex);

  const std::unique_ptr<IVideoDeviceUtils> m_videoDeviceUtils;
  const std::unique_ptr<IMediaDeviceAuthorization> m_mediaDeviceAuthorization;

  /// Serialises `Init`, `Uninit` and `SetVideoDevice`, and is held while the render observer is asked.
  platform::Mutex m_selectingMutex ACQUIRED_BEFORE(m_selectionMutex);
  platform::Mutex m_selectionMutex;  ///< Guards the selection. Never held while an observer is called.
  std::optional<VideoDevice> m_currentDevice GUARDED_BY(m_selectionMutex);
  IVideoRenderObserver* m_videoRenderObserver GUARDED_BY(m_selectionMutex) = nullptr;
  bool m_initialized GUARDED_BY(m_selectionMutex) = false;
  /// The thread that asks the render observer, while it does; unbinding waits for it.
  std::optional<std::thread::id> m_askingThread GUARDED_BY(m_selectionMutex);
  std::condition_variable m_askingDone;

  platform::Mutex m_captureMutex;  ///< Guards the next two.
  const std::unique_ptr<VideoCaptureBaseImpl> m_videoCapture PT_GUARDED_BY(m_captureMutex);
  /// Has a value while a capture runs.
  std::optional<IVideoFrameObserver*> m_videoFrameObserver GUARDED_BY(m_captureMutex);

  platform::Mutex m_listMutex;                        ///< Guards the next two.
  DeviceList m_videoDevices GUARDED_BY(m_listMutex);  ///< What the observers know of.
  bool m_isObserved GUARDED_BY(m_listMutex) = false;

  platform::ObserverList<IVideoDeviceObserver> m_videoDeviceObservers;
  const std::unique_ptr<IVideoDeviceNotifier>
      m_videoDeviceNotifier;  ///< Last, so that its thread ends first.
};

}  // namespace HALVORAN_VIDEO
