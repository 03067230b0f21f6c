#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"
#include "addons/halvoran-vireo/src/share/CaptureCardShare.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO {

/// Joins the engine, the media devices and the two kinds of share. It has the operations that need more than
/// one of them; what concerns the engine alone goes straight to `controller()`. JavaScript thread.
class VireoEngineMediator {
 public:
  VireoEngineController& controller() { return m_engineController; }

  /// Both stop a running share first. A second `initEngine` keeps the engine and renews the rest. Always 0.
  int initEngine(const std::string& appId, const std::string& serverName, const std::string& logPath,
                 bool enableRtcLog, int logVersion);
  int destroy();

  int joinChannel(const std::string& token, const std::string& channelId, const std::string& uid,
                  const std::string& info, const std::string& traceId);
  /// Stops a running share first.
  int leaveChannel();

  /// These answer 0, -1 when the source does not start, or the engine's refusal to publish. A running share
  /// makes them answer -1, except that one card replaces another.
  int scShareDesktop(int desktopId, bool enableAudio);
  int scShareWindow(int windowId, bool enableAudio);
  int scShareCaptureCard(const std::string& cardId, bool enableAudio);
  void scShareStop();
  /// A card cannot be paused.
  void scSharePause();
  void scShareResume();

  /// The limits of the next card share.
  static void scSetCaptureFps(uint32_t fps);
  static void scSetCaptureFrameResolutionLimit(uint32_t width, uint32_t height);

  /// The addon's one step at the end of every scheduler tick, which comes after the tick's events. In this
  /// order: what the capture thread left for this one (a share's end, its border), then the frame slots,
  /// which each take one frame again.
  void Tick();

  /// In debug mode every desktop and window share captures the computer's sound.
  void enableDebug(bool enable) {
    platform::main_queue::RequireMainThread();
    m_bEnableDebug = enable;
  }

  /// The engine has no effects to set, so this does nothing.
  void setEffectParam(double first, double second, double third);

 private:
  /// With `enable`, makes a new device object and sets its callbacks; without, empties its sound callbacks
  /// and keeps it.
  void enableHalvoranDevice(bool enable, const std::string& logPath, int logVersion);
  void initHalvoranDevice();
  void uninitHalvoranDevice();

  /// Hands the card share's sound format to the device and plays the card locally. Needs
  /// `m_captureCardShare`.
  void setCaptureCardAudioProfile();

  void stopRunningShare();
  bool shareHasAudio(std::string_view apiName, bool enableAudio) const;

  VireoEngineController m_engineController;
  std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> m_device;  ///< From the first `initEngine` on.
  std::unique_ptr<CaptureCardShare> m_captureCardShare;       ///< While a card is shared.
  bool m_bEnableDebug = false;
};

/// The addon's one mediator, from the load until the end of the process.
extern VireoEngineMediator* const g_controller;

}  // namespace HALVORAN_VIREO
