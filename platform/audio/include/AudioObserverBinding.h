#pragma once

#include "platform/audio/include/IAudioDeviceManager.h"
#include "platform/base/include/Binding.h"

namespace HALVORAN_AUDIO {
namespace binding {

inline int BindDevices(IAudioDeviceManager& manager, IAudioDeviceObserver* observer) {
  return manager.BindAudioDeviceObserver(observer);
}
inline void UnbindDevices(IAudioDeviceManager& manager, IAudioDeviceObserver* observer) {
  manager.UnbindAudioDeviceObserver(observer);
}
inline int BindStreams(IAudioDeviceManager& manager, IAudioStreamObserver* observer) {
  return manager.Init(observer, nullptr, nullptr);
}
inline void UnbindStreams(IAudioDeviceManager& manager, IAudioStreamObserver* observer) {
  manager.UnbindAudioStreamObserver(observer);
}

inline int BindRender(IAudioDeviceManager& manager, IAudioRenderObserver* observer) {
  return manager.SetExternalAudioRender(observer);
}
inline void UnbindRender(IAudioDeviceManager& manager, IAudioRenderObserver* observer) {
  manager.UnbindAudioRenderObserver(observer);
}

}  // namespace binding

/// Binds a device observer for as long as it lives; `Result()` is an AudioResult.
using AudioDeviceObserverBinding = platform::Binding<IAudioDeviceManager, IAudioDeviceObserver,
                                                     &binding::BindDevices, &binding::UnbindDevices>;

/// The same for a stream observer. An `Init` with the same observer while it is bound keeps it bound.
using AudioStreamObserverBinding = platform::Binding<IAudioDeviceManager, IAudioStreamObserver,
                                                     &binding::BindStreams, &binding::UnbindStreams>;

/// The same for a render observer.
using AudioRenderObserverBinding = platform::Binding<IAudioDeviceManager, IAudioRenderObserver,
                                                     &binding::BindRender, &binding::UnbindRender>;

}  // namespace HALVORAN_AUDIO
