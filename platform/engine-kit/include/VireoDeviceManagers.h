// The devices that an engine uses. Ids are those of the camera and audio services.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::engine_kit {

struct VireoDevice {
  std::string name;
  std::string id;
};
using VireoDeviceCollection = std::vector<VireoDevice>;

/// May be called on any thread. Results are a `VireoResult`; a failure leaves the outputs alone.
class VireoVideoDeviceManager {
 public:
  virtual VireoDeviceCollection enumerateVideoDevices() = 0;
  virtual int getDevice(std::string& deviceId) = 0;
  /// A running capture moves to the new camera. Until a choice is made the first camera is used, but none
  /// ever stands in for a chosen one that is unplugged. An empty id, which is what `getDevice` and the
  /// device libraries read when no camera is in use, names none: it takes the choice back.
  virtual int setDevice(const std::string& deviceId) = 0;

 protected:
  ~VireoVideoDeviceManager() = default;
};

/// May be called on any thread. Results are a `VireoResult`; a failure leaves the outputs alone.
class VireoAudioDeviceManager {
 public:
  virtual VireoDeviceCollection enumeratePlaybackDevices() = 0;
  virtual VireoDeviceCollection enumerateRecordingDevices() = 0;

  virtual int getPlaybackDeviceInfo(std::string& name, std::string& deviceId) = 0;
  virtual int getRecordingDeviceInfo(std::string& name, std::string& deviceId) = 0;

  /// Running playout or recording moves to the new device. The system's default, which stays as it
  /// is, stands in until a choice is made and while the chosen device is unplugged.
  virtual int setPlaybackDevice(const std::string& deviceId) = 0;
  virtual int setRecordingDevice(const std::string& deviceId) = 0;

  /// The volume of the device itself, from 0 to 100.
  virtual int setPlaybackDeviceVolume(int volume) = 0;
  virtual int setRecordingDeviceVolume(int volume) = 0;
  virtual int getPlaybackDeviceVolume(uint32_t* volume) = 0;
  virtual int getRecordingDeviceVolume(uint32_t* volume) = 0;

 protected:
  ~VireoAudioDeviceManager() = default;
};

}  // namespace platform::engine_kit
