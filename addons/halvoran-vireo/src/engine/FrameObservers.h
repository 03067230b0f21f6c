#pragma once

#include <string>

#include "addons/halvoran-vireo/src/engine/Kit.h"

namespace HALVORAN_VIREO {

class VireoEngineController;

/// Tells JavaScript about every picture that the kit hands in, and writes it into its stream's shared memory.
/// Called on any of the kit's threads, on several at once: that is the kit's contract, and what this holds
/// to. The kit of this build calls it from its engine's one event loop, so one engine's frames come one at a
/// time. An empty uid means the local user.
class IVireoVideoFrameObserver final : public kit::VireoVideoFrameObserver {
 public:
  IVireoVideoFrameObserver(const VireoEngineController& engineCtrl, bool enableFrameCrypt)
      : m_engineCtrl(engineCtrl), m_bFrameEncrypt(enableFrameCrypt) {}

  /// Both answer false for a frame whose stream is unknown or has already had a frame in this tick.
  /// The user whitelist holds back camera frames only.
  bool OnVideoFrame(const kit::VireoVideoFrameData& frame, const std::string& uid) override;
  bool OnScreenFrame(const kit::VireoVideoFrameData& frame, const std::string& uid) override;

 private:
  std::string ownerOf(const std::string& uid) const;
  bool write(const kit::VireoVideoFrameData& frame, const std::string& owner, bool isScreen) const;

  const VireoEngineController& m_engineCtrl;
  const bool m_bFrameEncrypt;
};

/// Accepts all sound as it is: the kit plays it itself.
class IVireoAudioFrameObserver final : public kit::VireoAudioFrameObserver {};

}  // namespace HALVORAN_VIREO
