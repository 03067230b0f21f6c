/*
 * Gives the engine's register and unregister members one common shape, a free function of engine
 * and observer, so that their addresses can be template arguments of `platform::Binding`. The
 * three aliases differ just in the observer type and the pair of functions they name.
 */
#pragma once

#include "platform/base/include/Binding.h"
#include "platform/engine-kit/include/VireoEngineKit.h"

namespace platform::engine_kit {
namespace binding {

inline int RegisterVideo(VireoEngineKit& kit, VireoVideoFrameObserver* observer) {
  return kit.registerVideoFrameObserver(observer);
}
// Handing over the observer, rather than registering null, keeps a binding that ends late from
// removing the observer that has since replaced its own.
inline void UnregisterVideo(VireoEngineKit& kit, VireoVideoFrameObserver* observer) {
  kit.unregisterVideoFrameObserver(observer);
}
inline int RegisterAudio(VireoEngineKit& kit, VireoAudioFrameObserver* observer) {
  return kit.registerAudioFrameObserver(observer);
}
inline void UnregisterAudio(VireoEngineKit& kit, VireoAudioFrameObserver* observer) {
  kit.unregisterAudioFrameObserver(observer);
}
// Though the engine calls this one a `set`, it follows the same rule: one slot, where a new
// observer replaces the old.
inline int RegisterDevices(VireoEngineKit& kit, AudioDeviceObserver* observer) {
  return kit.setAudioDeviceObserver(observer);
}
inline void UnregisterDevices(VireoEngineKit& kit, AudioDeviceObserver* observer) {
  kit.unregisterAudioDeviceObserver(observer);
}

}  // namespace binding

/// Registers an observer with an engine for as long as it lives; `Result()` is a `VireoResult`.
using VideoFrameObserverBinding = platform::Binding<VireoEngineKit, VireoVideoFrameObserver,
                                                    &binding::RegisterVideo, &binding::UnregisterVideo>;
using AudioFrameObserverBinding = platform::Binding<VireoEngineKit, VireoAudioFrameObserver,
                                                    &binding::RegisterAudio, &binding::UnregisterAudio>;
using AudioDeviceObserverBinding = platform::Binding<VireoEngineKit, AudioDeviceObserver,
                                                     &binding::RegisterDevices, &binding::UnregisterDevices>;

}  // namespace platform::engine_kit
