// The four parts that the camera engine is made of.
#pragma once

#include <functional>
#include <string>

#include "libs/halvoran-video/src/IVideoDeviceEngine.h"

namespace HALVORAN_VIDEO {

/// Answers questions about cameras, always from a fresh look at the system.
class IVideoDeviceUtils {
 public:
  virtual ~IVideoDeviceUtils() = default;

  /// Fills in the id and the name of up to `kMaxDeviceNumber` zeroed records.
  virtual StatusCode AllVideoDevices(VideoDevice* out, unsigned& count) = 0;
  /// `name` is the name field of a `VideoDevice`.
  virtual StatusCode VideoDeviceName(const std::string& id, char* name) = 0;
  virtual StatusCode VideoDeviceSupportResolutions(const std::string& id, VideoResolution* out,
                                                   unsigned& count) = 0;
  virtual bool VideoDeviceIsExist(const std::string& id) = 0;

  // For a camera that is not there, these answer `defaultValue`.
  virtual bool VideoDeviceIsVirtual(const std::string& id, bool defaultValue) = 0;
  virtual bool VideoDeviceIsOccupiedExclusively(const std::string& id, bool defaultValue) = 0;
  virtual bool VideoDeviceIsBuiltin(const std::string& id, bool defaultValue) = 0;
};

/// Says, on a thread of its own, that the set of cameras may have changed.
class IVideoDeviceNotifier {
 public:
  class VideoDeviceListener {
   public:
    virtual void OnDevicesChanged() = 0;

   protected:
    ~VideoDeviceListener() = default;
  };

  virtual ~IVideoDeviceNotifier() = default;

  /// Replaces the listener, and starts listening unless it already does.
  virtual StatusCode BindVideoDeviceListener(VideoDeviceListener* listener) = 0;
};

class IMediaDeviceAuthorization {
 public:
  virtual ~IMediaDeviceAuthorization() = default;

  virtual AuthorizationStatus CameraAuthorizedStatus() const = 0;
  virtual StatusCode RequestCameraAccessPermission(void (*callback)(const AuthorizationStatus&)) = 0;
};

/// Captures one camera at a time as I420. One thread at a time calls it.
class VideoCaptureBaseImpl {
 public:
  using FrameCallback =
      std::function<void(const void* i420, int width, int height, unsigned long long timestamp)>;

  virtual ~VideoCaptureBaseImpl() = default;

  virtual StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps,
                                     HALVORAN_COMMON::VideoFrameEncodeType encodeType) = 0;
  virtual StatusCode StartCapture(const std::string& deviceId, const FrameCallback& onFrame) = 0;
  virtual StatusCode StopCapture() = 0;
};

}  // namespace HALVORAN_VIDEO
