#pragma once

#include <cstdint>

#include "platform/base/include/Binding.h"
#include "platform/base/include/Export.h"

// The public face of libhalvoran-video.

namespace HALVORAN_COMMON {

/// Accepted for every profile and ignored: frames are always I420.
enum class VideoFrameEncodeType : int32_t { kI420 = 0 };

}  // namespace HALVORAN_COMMON

namespace HALVORAN_VIDEO {

/// The capacity of every array of cameras.
inline constexpr unsigned kMaxDeviceNumber = 32;
/// The capacity of every array of resolutions.
inline constexpr unsigned kMaxSupportResolutionNumber = 256;

enum class StatusCode : int32_t {
  FAILED = -1,
  SUCCESS = 0,
  DEVICE_NOT_SPECIFIED = 1,
  PERMISSION_NOT_DETERMINED = 2,
  PERMISSION_DENIED = 3,
  PERMISSION_RESTRICTED = 4,
  DEVICE_NOT_EXIST = 5,
  DEVICE_STATUS_ABNORMAL = 6,
};

enum class VideoDeviceStatus : int32_t { NORMAL = 1, NOT_EXIST = 2, OCCUPIED_BY_OTHERS = 3 };

enum class AuthorizationStatus : int32_t { NOT_DETERMINED = 0, AUTHORIZED = 1, RESTRICTED = 2, DENIED = 3 };

/// Both texts are NUL-terminated UTF-8. The id is the only key of a camera.
struct VideoDevice {
  char id[256];
  char name[256];
  bool isBuiltin;
  bool isVirtual;
};

struct VideoResolution {
  int32_t width;
  int32_t height;
};

class IVideoDeviceEngine;

/// Follows hot-plug, on the notifier's thread. The arrays are valid only during the call. An observer
/// that is not unbound by hand holds a `VideoDeviceObserverBinding` as its last member.
class IVideoDeviceObserver {
 public:
  virtual ~IVideoDeviceObserver() = default;
  virtual void OnDevicesAdded(const VideoDevice* changed, int changedCount, const VideoDevice* previous,
                              int previousCount, const VideoDevice* current, int currentCount) = 0;
  virtual void OnDevicesRemoved(const VideoDevice* changed, int changedCount, const VideoDevice* previous,
                                int previousCount, const VideoDevice* current, int currentCount) = 0;
};

class IVideoRenderObserver {
 public:
  virtual ~IVideoRenderObserver() = default;
  /// Asked, on the selecting thread, before a camera becomes current. False refuses the switch. No lock of
  /// the engine is held, so the observer may ask it anything, on any thread, but it must not select a
  /// camera or forget one (`Init`, `Uninit`, `SetVideoDevice`) while it is being asked.
  virtual bool OnSetDevice(const char* deviceId) = 0;
};

class IVideoFrameObserver {
 public:
  virtual ~IVideoFrameObserver() = default;
  /// Lends one picture for the call, on the capture thread: the Y plane, then U, then V, with no
  /// padding. U and V have half the width and height, rounded up. The timestamp is always 0 and the
  /// result is ignored. It must not start or stop the capture.
  virtual bool OnVideoFrame(const void* i420, int width, int height, unsigned long long timestamp) = 0;
};

/// The one camera engine of the process, shared by all its consumers. Any thread may call it.
/// Observers are not owned; when an Unbind operation returns, the observer is not in a call and gets
/// no further one.
class IVideoDeviceEngine {
 public:
  virtual ~IVideoDeviceEngine() = default;

  /// Makes the first usable camera current, unless one is. `cameraSet` tells whether one is now.
  virtual StatusCode Init(bool& cameraSet) = 0;
  /// Forgets the current camera. Observers stay bound and a capture goes on.
  virtual void Uninit() = 0;

  /// An observer that is bound twice is told twice. One unbinding removes both entries.
  virtual StatusCode BindVideoDeviceObserver(IVideoDeviceObserver* observer) = 0;
  virtual void UnbindVideoDeviceObserver(IVideoDeviceObserver* observer) = 0;
  /// Replaces the render observer, unless `observer` is null.
  virtual StatusCode BindVideoRenderObserver(IVideoRenderObserver* observer) = 0;

  virtual StatusCode CameraAuthorizedStatus(AuthorizationStatus& out) = 0;
  /// The callback gets AUTHORIZED or DENIED, on another thread.
  virtual StatusCode RequestCameraAccessPermission(void (*callback)(const AuthorizationStatus&)) = 0;

  /// Captures any camera, current or not; with a null observer the frames are dropped. A start while a
  /// capture runs succeeds and changes nothing. A start that fails leaves nothing behind.
  virtual StatusCode StartCapture(const char* deviceId, IVideoFrameObserver* observer) = 0;
  /// No frame arrives once this has returned.
  virtual void StopCapture() = 0;
  /// Applies to the next start, which refuses more than 60 fps and sides above 4000. 0 fps means 24.
  virtual StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps,
                                     HALVORAN_COMMON::VideoFrameEncodeType encodeType) = 0;

  /// `out` has room for `kMaxDeviceNumber` records.
  virtual StatusCode VideoDevices(VideoDevice* out, unsigned& count) = 0;
  virtual StatusCode SetVideoDevice(const char* deviceId) = 0;
  virtual StatusCode CurrentVideoDevice(VideoDevice& out) = 0;
  virtual void GetVideoDeviceStatus(const char* deviceId, VideoDeviceStatus& out) = 0;
  /// One size for each of the camera's formats. `out` has room for `kMaxSupportResolutionNumber`.
  virtual StatusCode DeviceSupportResolutions(const char* deviceId, VideoResolution* out,
                                              unsigned& count) = 0;

  /// Drops the render observer if it is this one.
  virtual void UnbindVideoRenderObserver(IVideoRenderObserver* observer) = 0;
  /// Stops the capture if it delivers to this observer.
  virtual void UnbindVideoFrameObserver(IVideoFrameObserver* observer) = 0;
};

namespace binding {

inline StatusCode BindDevices(IVideoDeviceEngine& engine, IVideoDeviceObserver* observer) {
  return engine.BindVideoDeviceObserver(observer);
}
inline void UnbindDevices(IVideoDeviceEngine& engine, IVideoDeviceObserver* observer) {
  engine.UnbindVideoDeviceObserver(observer);
}

}  // namespace binding

/// Binds a device observer for as long as it lives; `Result()` is its StatusCode.
using VideoDeviceObserverBinding = platform::Binding<IVideoDeviceEngine, IVideoDeviceObserver,
                                                     &binding::BindDevices, &binding::UnbindDevices>;

}  // namespace HALVORAN_VIDEO

extern "C" {

/// Answers the same engine every time. With a `logDir` it first creates the logger "VIDEO" there.
HALVORAN_EXPORT HALVORAN_VIDEO::IVideoDeviceEngine* CreateVideoDeviceManager(const char* logDir,
                                                                             int logVersion);

/// Does nothing: the engine lives until the process ends.
HALVORAN_EXPORT void DestroyVideoDeviceManager();
}
