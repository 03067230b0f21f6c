#pragma once

#include "platform/audio/include/IAudioDeviceManager.h"

namespace HALVORAN_AUDIO {

/// Binds a device observer for as long as it lives. As the observer's last member it is destroyed first, so
/// that the observer is unbound, and no call of it is under way on another thread, before anything else of it
/// goes. The manager outlives it.
class AudioDeviceObserverBinding {
 public:
  AudioDeviceObserverBinding(IAudioDeviceManager& manager, IAudioDeviceObserver& observer)
      : m_manager(manager), m_observer(observer), m_result(manager.BindAudioDeviceObserver(&observer)) {}
  ~AudioDeviceObserverBinding() { m_manager.UnbindAudioDeviceObserver(&m_observer); }
  AudioDeviceObserverBinding(const AudioDeviceObserverBinding&) = delete;
  AudioDeviceObserverBinding& operator=(const AudioDeviceObserverBinding&) = delete;

  /// What the binding answered, an AudioResult.
  int Result() const { return m_result; }

 private:
  IAudioDeviceManager& m_manager;
  IAudioDeviceObserver& m_observer;
  const int m_result;
};

/// The same for a stream observer. An `Init` with the same observer while it is bound keeps it bound.
class AudioStreamObserverBinding {
 public:
  AudioStreamObserverBinding(IAudioDeviceManager& manager, IAudioStreamObserver& observer)
      : m_manager(manager), m_observer(observer), m_result(manager.Init(&observer, nullptr, nullptr)) {}
  ~AudioStreamObserverBinding() { m_manager.UnbindAudioStreamObserver(&m_observer); }
  AudioStreamObserverBinding(const AudioStreamObserverBinding&) = delete;
  AudioStreamObserverBinding& operator=(const AudioStreamObserverBinding&) = delete;

  /// What the binding answered, an AudioResult.
  int Result() const { return m_result; }

 private:
  IAudioDeviceManager& m_manager;
  IAudioStreamObserver& m_observer;
  const int m_result;
};

}  // namespace HALVORAN_AUDIO
