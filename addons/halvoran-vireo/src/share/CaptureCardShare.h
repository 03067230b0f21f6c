#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"
#include "addons/halvoran-vireo/src/share/CardMedia.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"

namespace HALVORAN_VIREO {

/// One share of a capture card, which takes the place of a screen in the meeting. Its sound is also played
/// on the local speaker. The share ends with the object. JavaScript thread.
class CaptureCardShare {
 public:
  /// The limits hold for the shares that start afterwards.
  static void SetVideoProfile(uint32_t width, uint32_t height);
  static void SetVideoFps(uint32_t fps);

  CaptureCardShare(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device, VireoEngineController& engine);
  ~CaptureCardShare();
  CaptureCardShare(const CaptureCardShare&) = delete;
  CaptureCardShare& operator=(const CaptureCardShare&) = delete;

  /// 0, -1 when the card does not start, or the engine's refusal to publish. Call it once.
  int ShareStart(const std::string& cardId, bool enableAudio);

 private:
  void startPlayout();

  // On the card's threads.
  void onCaptureCardVideoFrame(const void* data, int width, int height, uint64_t timestampMs);
  void onCaptureCardAudioFrame(const void* data, uint32_t sampleRate, uint32_t channels);

  static inline constinit uint32_t m_nLimitedWidth = 1920;
  static inline constinit uint32_t m_nLimitedHeight = 1080;
  static inline constinit uint32_t m_nLimitFps = 5;

  const std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> m_device;
  VireoEngineController& m_engine;
  CardAudioRing m_captureCardAudioRing;
  std::atomic<bool> m_bCaptureCardSizeSent = false;
  bool m_capturing = false;
  bool m_published = false;
};

}  // namespace HALVORAN_VIREO
