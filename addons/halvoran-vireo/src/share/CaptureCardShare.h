#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"
#include "addons/halvoran-vireo/src/share/CardMedia.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO {

/// One share of a capture card, which takes the place of a screen in the meeting. Its sound is also played
/// on the local speaker. The share ends with the object. JavaScript thread.
///
/// The profile belongs to the class and holds for the shares that start after it was set. The mediator hands
/// it to the device before the card starts, through `SetShareVideoProfile` and `SetShareAudioProfile`.
class CaptureCardShare {
 public:
  using VideoProfileCallback = std::function<void(uint32_t width, uint32_t height, uint32_t fps)>;
  using AudioProfileCallback =
      std::function<void(uint32_t samplesPerSec, uint32_t bitsPerSample, uint32_t channels)>;

  static void SetVideoProfile(uint32_t width, uint32_t height);
  static void SetVideoFps(uint32_t fps);
  /// A card's sound is always taken as 48000 Hz, 16 bits and two channels.
  static void GetShareAudioProfile(uint32_t& samplesPerSec, uint32_t& bitsPerSample, uint32_t& channels);

  CaptureCardShare(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device, VireoEngineController& engine);
  ~CaptureCardShare();
  CaptureCardShare(const CaptureCardShare&) = delete;
  CaptureCardShare& operator=(const CaptureCardShare&) = delete;

  /// Each calls `callback` once, at once, with the current profile. An empty one is not called.
  void SetShareVideoProfile(const VideoProfileCallback& callback) const;
  void SetShareAudioProfile(const AudioProfileCallback& callback) const;

  /// Plays the card's sound, in the given format, on the local speaker from the start on. Call it before
  /// `ShareStart`, and only for a share with sound.
  void StartPlayout(uint32_t samplesPerSec, uint32_t bitsPerSample, uint32_t channels);

  /// Starts the card and publishes it: 0, -1 when the card does not start, or the engine's refusal to
  /// publish. Call it once.
  int ShareStart(const std::string& cardId, bool enableAudio);
  /// A card is started by the form above; this one starts nothing and answers 0.
  int ShareStart(const std::string& cardId, const std::function<int()>& onPublish);

  /// A card cannot be held still, so these do nothing. The share stops with the object, so `ShareStop`
  /// does nothing either and leaves `onUnpublish` uncalled.
  void SharePause() { platform::main_queue::RequireMainThread(); }
  void ShareResume() { platform::main_queue::RequireMainThread(); }
  void ShareStop(const std::function<void()>& onUnpublish);

 private:
  // On the card's threads.
  void onCaptureCardVideoFrame(const void* data, int width, int height, uint64_t timestampMs);
  void onCaptureCardAudioFrame(const void* data, uint32_t sampleRate, uint32_t channels);

  static inline constinit uint32_t m_nLimitedWidth = 1920;
  static inline constinit uint32_t m_nLimitedHeight = 1080;
  static inline constinit uint32_t m_nLimitFps = 5;
  static constexpr uint32_t m_samplesPerSec = 48000;
  static constexpr uint32_t m_bitsPerSample = 16;
  static constexpr uint32_t m_channels = 2;

  const std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> m_device;
  VireoEngineController& m_engine;
  CardAudioRing m_captureCardAudioRing;
  std::atomic<bool> m_bCaptureCardSizeSent = false;
  bool m_capturing = false;
  bool m_published = false;
  /// The playout's callback, which reads the ring. Last, so that it is let go first.
  HALVORAN_DEVICE::AudioFrameRegistration m_soundCallbacks;
};

}  // namespace HALVORAN_VIREO
