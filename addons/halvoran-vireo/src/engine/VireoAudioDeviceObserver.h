#pragma once

#include "addons/halvoran-vireo/src/engine/Kit.h"

namespace HALVORAN_VIREO {

/// Hears, on the kit's threads, when the engine takes up and lets go of the microphone and the speaker.
class IAudioDeviceObserver {
 public:
  virtual ~IAudioDeviceObserver() = default;

  virtual void OnAudioDeviceRecordStart() = 0;
  virtual void OnAudioDeviceRecordStop() = 0;
  virtual void OnAudioDevicePlayoutStart() = 0;
  virtual void OnAudioDevicePlayoutStop() = 0;
};

/// Lets an `IAudioDeviceObserver` stand where the kit wants an observer of its own kind.
class VireoAudioDeviceObserver final : public kit::AudioDeviceObserver {
 public:
  explicit VireoAudioDeviceObserver(IAudioDeviceObserver& observer) : m_observer(observer) {}

  void OnAudioDeviceRecordStart() override { m_observer.OnAudioDeviceRecordStart(); }
  void OnAudioDeviceRecordStop() override { m_observer.OnAudioDeviceRecordStop(); }
  void OnAudioDevicePalyoutStart() override { m_observer.OnAudioDevicePlayoutStart(); }
  void OnAudioDevicePlayoutStop() override { m_observer.OnAudioDevicePlayoutStop(); }

 private:
  IAudioDeviceObserver& m_observer;
};

}  // namespace HALVORAN_VIREO
