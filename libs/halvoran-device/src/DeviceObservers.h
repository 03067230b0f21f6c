#pragma once

#include <utility>

#include "libs/halvoran-capturecard/src/IHalvoranCaptureCardManager.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"
#include "libs/halvoran-video/src/IVideoDeviceEngine.h"
#include "platform/audio/include/AudioObserverBinding.h"

// Each turns one library's notifications into the consumer's callbacks, on that library's thread.

namespace HALVORAN_DEVICE {

/// Bound to `manager`, which outlives it, for as long as it lives.
class AudioDeviceObserver final : public HALVORAN_AUDIO::IAudioDeviceObserver {
 public:
  using Record = HALVORAN_AUDIO::AudioDevice;

  AudioDeviceObserver(HALVORAN_AUDIO::IAudioDeviceManager& manager,
                      HalvoranDevice::DeviceChangeCallbacks callbacks)
      : m_callbacks(std::move(callbacks)), m_binding(manager, *this) {}

  /// What the binding answered, an AudioResult.
  int BindingResult() const { return m_binding.Result(); }

  void OnRecordingDeviceAdded(const Record*, int, const Record*, int, const Record*, int) override;
  void OnRecordingDeviceRemoved(const Record*, int, const Record*, int, const Record*, int) override;
  void OnPlayoutDeviceAdded(const Record*, int, const Record*, int, const Record*, int) override;
  void OnPlayoutDeviceRemoved(const Record*, int, const Record*, int, const Record*, int) override;
  void OnRecordVolumeDecrease(int volume) override;
  void OnRecordVolumeIncrease(int volume) override;
  void OnPlayoutVolumeChanged(int volume) override;
  void OnAudioDeviceStatusChanged(const char* deviceId, int status) override;

 private:
  const HalvoranDevice::DeviceChangeCallbacks m_callbacks;
  const HALVORAN_AUDIO::AudioDeviceObserverBinding m_binding;
};

class VideoDeviceObserver final : public HALVORAN_VIDEO::IVideoDeviceObserver {
 public:
  using Record = HALVORAN_VIDEO::VideoDevice;

  explicit VideoDeviceObserver(HalvoranDevice::DeviceChangeCallbacks callbacks)
      : m_callbacks(std::move(callbacks)) {}

  void OnDevicesAdded(const Record*, int, const Record*, int, const Record*, int) override;
  void OnDevicesRemoved(const Record*, int, const Record*, int, const Record*, int) override;

 private:
  const HalvoranDevice::DeviceChangeCallbacks m_callbacks;
};

class CaptureCardObserver final : public HALVORAN_CAPTURECARD::IHalvoranCaptureCardListener {
 public:
  using Record = HALVORAN_CAPTURECARD::CaptureCardDevice;

  explicit CaptureCardObserver(HalvoranDevice::DeviceChangeCallbacks callbacks)
      : m_callbacks(std::move(callbacks)) {}

  void OnDevicesAdded(const Record*, int, const Record*, int, const Record*, int) override;
  void OnDevicesRemoved(const Record*, int, const Record*, int, const Record*, int) override;
  void OnDevicesSignalAdded(const Record*, int, const Record*, int, const Record*, int) override;
  void OnDevicesSignalRemoved(const Record*, int, const Record*, int, const Record*, int) override;

 private:
  const HalvoranDevice::DeviceChangeCallbacks m_callbacks;
};

}  // namespace HALVORAN_DEVICE
