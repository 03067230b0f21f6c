#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <thread>

#include "platform/engine-kit/linux/AudioDevices.h"
#include "platform/engine-kit/linux/CameraDevices.h"

namespace platform::engine_kit {

struct DeviceNeeds {
  std::optional<CameraFormat> camera;
  bool microphone = false;
  bool speaker = false;

  bool operator==(const DeviceNeeds&) const = default;
};

/// Which devices run, now that `needs` has been acted on.
struct DeviceState {
  DeviceNeeds needs;
  bool camera = false;
  bool microphone = false;
  bool speaker = false;

  bool operator==(const DeviceState&) const = default;
};

/// Keeps the needed devices running. Starting one can take seconds, so it has a thread of its own,
/// which also looks again every second for devices that have come, gone or failed.
class Devices {
 public:
  class Client {
   public:
    // On the device's thread.
    virtual void OnCameraFrame(const VireoVideoFrameData& frame) = 0;
    virtual void OnMicrophoneBlock(const VireoAudioFrameData& block) = 0;
    virtual void FillSpeaker(std::span<int16_t> samples) = 0;

    // On this class's thread. A device that keeps failing is reported once.
    virtual void OnDevicesChanged(const DeviceState& state) = 0;
    virtual void OnDeviceFailed(VireoWarning warning) = 0;

   protected:
    ~Client() = default;
  };

  explicit Devices(Client& client);

  void SetNeeds(const DeviceNeeds& needs);
  /// Frees the devices for good. The client hears nothing afterwards.
  void Stop();

  VireoAudioDeviceManager& Audio() { return m_audio; }
  VireoVideoDeviceManager& Video() { return m_cameras; }

 private:
  void Wake();
  void Run(const std::stop_token& stop);
  DeviceState Meet(const DeviceNeeds& needs);
  bool IsRunning(int result, VireoWarning warning);

  Client& m_client;
  AudioDevices m_audio;
  CameraDevices m_cameras;
  std::set<VireoWarning> m_failing;

  std::mutex m_mutex;  // guards the two members after the next
  std::condition_variable_any m_wake;
  DeviceNeeds m_needs;
  bool m_woken = false;

  std::jthread m_thread;
};

}  // namespace platform::engine_kit
