// The kit calls these on its own threads. Every method is optional, and the results are not used.
#pragma once

#include <string>

#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

/// Receives pictures. The uid is empty for the local preview and the local screen.
/// An observer that takes too long loses frames; it holds up no sender.
class VireoVideoFrameObserver {
 public:
  virtual ~VireoVideoFrameObserver() = default;

  virtual bool OnVideoFrame(const VireoVideoFrameData& /*frame*/, const std::string& /*uid*/) { return true; }
  virtual bool OnScreenFrame(const VireoVideoFrameData& /*frame*/, const std::string& /*uid*/) {
    return true;
  }
};

/// Receives the other users' sound.
class VireoAudioFrameObserver {
 public:
  virtual ~VireoAudioFrameObserver() = default;

  /// One stream's block, as it arrives.
  virtual bool OnAudioFrame(const VireoAudioFrameData& /*frame*/, const std::string& /*uid*/) { return true; }
  /// The mix of all streams, as it goes to the speaker.
  virtual bool OnMixPlaybackAudioFrame(const VireoAudioFrameData& /*frame*/) { return true; }
};

/// Hears when the engine takes up and lets go of the microphone and the speaker.
class AudioDeviceObserver {
 public:
  virtual ~AudioDeviceObserver() = default;

  virtual void OnAudioDeviceRecordStart() {}
  virtual void OnAudioDeviceRecordStop() {}
  virtual void OnAudioDevicePalyoutStart() {}
  virtual void OnAudioDevicePlayoutStop() {}
};

}  // namespace platform::engine_kit
