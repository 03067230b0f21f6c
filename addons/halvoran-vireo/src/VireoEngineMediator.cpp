#include "addons/halvoran-vireo/src/VireoEngineMediator.h"

#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"
#include "addons/halvoran-vireo/src/share/ScreenShare.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO {
namespace {

ScreenShare& Bridge() { return *HALVORAN_COMMON::Singleton<ScreenShare>::GetInstance(); }

kit::VireoScreenFrameData DescribeScreenFrame(uint64_t timestampMs, const BufferYUV& frame,
                                              bool isUnchanged) {
  return {.timestampMs = timestampMs,
          .width = frame.GetWidth(),
          .height = frame.GetHeight(),
          .yStride = frame.GetStrideY(),
          .uStride = frame.GetStrideU(),
          .vStride = frame.GetStrideV(),
          .yBuffer = frame.GetBufferY(),
          .uBuffer = frame.GetBufferU(),
          .vBuffer = frame.GetBufferV(),
          .isUnchanged = isUnchanged};
}

}  // namespace

VireoEngineMediator* const g_controller = HALVORAN_COMMON::Singleton<VireoEngineMediator>::GetInstance();

int VireoEngineMediator::initEngine(const std::string& appId, const std::string& serverName,
                                    const std::string& logPath, bool enableRtcLog, int logVersion) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope(
      "int VireoEngineMediator::initEngine(const char *, const std::string &, const std::string &, bool, "
      "const int &)");
  kLog.Info("initEngine use halvorandevice");
  stopRunningShare();
  const int result = m_engineController.initEngine(appId, serverName, enableRtcLog);

  enableHalvoranDevice(/*enable=*/true, logPath, logVersion);
  m_engineController.setVideoDevice(m_device->getVideoDevice());
  m_engineController.setPlaybackDevice(m_device->getPlayoutDevice());
  m_engineController.setRecordingDevice(m_device->getRecordingDevice());

  const auto onVideoFrame = [this](uint64_t timestampMs, const BufferYUV& frame, bool isUnchanged) {
    m_engineController.pushScreenFrame(DescribeScreenFrame(timestampMs, frame, isUnchanged));
  };
  // The computer's sound needs no pushing: the engine follows the recording device to the virtual one.
  Bridge().init(m_device, onVideoFrame, /*onAudioFrame=*/{},
                [this] { return m_engineController.getRecordingDevice(); });

  kLog.Info("rtcSDKVersion:{}", VireoEngineController::getRTCSDKVersion());
  return result;
}

int VireoEngineMediator::destroy() {
  platform::main_queue::RequireMainThread();
  stopRunningShare();
  Bridge().uninit();
  m_engineController.destroy();
  uninitHalvoranDevice();
  return 0;
}

void VireoEngineMediator::enableHalvoranDevice(bool enable, const std::string& logPath, int logVersion) {
  const auto scope =
      kLog.Scope("void VireoEngineMediator::enableHalvoranDevice(bool, const std::string &, const int &)");
  if (!enable) {
    uninitHalvoranDevice();
    return;
  }
  m_device = std::make_shared<HALVORAN_DEVICE::HalvoranDevice>(logPath, logVersion);
  initHalvoranDevice();
}

void VireoEngineMediator::initHalvoranDevice() {
  const auto scope = kLog.Scope("void VireoEngineMediator::initHalvoranDevice()");
  bool unused = false;
  m_device->init({}, unused, unused, unused, unused, unused);

  // The engine follows whatever the device library changes.
  const auto follow = [this](auto setter) {
    return [this, setter](const auto& value) { return (m_engineController.*setter)(value) == 0; };
  };
  m_device->setAudioRenderObserver(follow(&VireoEngineController::setRecordingDevice),
                                   follow(&VireoEngineController::setPlaybackDevice),
                                   follow(&VireoEngineController::setRecordingDeviceVolume),
                                   follow(&VireoEngineController::setPlaybackDeviceVolume));
  m_device->setVideoRenderObserver(follow(&VireoEngineController::setVideoDevice));
}

void VireoEngineMediator::uninitHalvoranDevice() {
  const auto scope = kLog.Scope("void VireoEngineMediator::uninitHalvoranDevice()");
  if (m_device) m_device->setAudioFrameObserver({}, {}, {});
}

int VireoEngineMediator::joinChannel(const std::string& token, const std::string& channelId,
                                     const std::string& uid, const std::string& info,
                                     const std::string& traceId) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("initSDK", {{"rtcSDKVersion", VireoEngineController::getRTCSDKVersion()}});
  return m_engineController.joinChannel(token, channelId, uid, info, traceId);
}

int VireoEngineMediator::leaveChannel() {
  platform::main_queue::RequireMainThread();
  scShareStop();
  return m_engineController.leaveChannel();
}

int VireoEngineMediator::scShareDesktop(int desktopId, bool enableAudio) {
  platform::main_queue::RequireMainThread();
  const bool audio = shareHasAudio("scShareDesktop", enableAudio);
  if (m_captureCardShare) return -1;
  const auto onPublish = [&] { return m_engineController.publishScreen(audio); };
  return Bridge().ShareDesktop(desktopId, onPublish, audio);
}

int VireoEngineMediator::scShareWindow(int windowId, bool enableAudio) {
  platform::main_queue::RequireMainThread();
  const bool audio = shareHasAudio("scShareWindow", enableAudio);
  if (m_captureCardShare) return -1;
  const auto onPublish = [&] { return m_engineController.publishScreen(audio); };
  return Bridge().ShareWindow(windowId, onPublish, audio);
}

bool VireoEngineMediator::shareHasAudio(std::string_view apiName, bool enableAudio) const {
  if (m_bEnableDebug) kLog.Info("{} enableDebug force enableAudio true", apiName);
  const bool audio = enableAudio || m_bEnableDebug;
  kLog.Info("{} enableAudio:{}", apiName, audio);
  return audio;
}

int VireoEngineMediator::scShareCaptureCard(const std::string& cardId, bool enableAudio) {
  platform::main_queue::RequireMainThread();
  kLog.Info("VireoEngineMediator::scShareCaptureCard enableAudio:{}", enableAudio);
  if (!m_device || ScreenShare::IsSharing()) return -1;

  // The earlier card stops first, so that its cleaning up cannot undo what the new one sets.
  m_captureCardShare.reset();
  m_captureCardShare = std::make_unique<CaptureCardShare>(m_device, m_engineController);
  m_captureCardShare->SetShareVideoProfile([this](uint32_t width, uint32_t height, uint32_t fps) {
    m_device->setCaptureVideoProfile(width, height, fps);
  });
  if (enableAudio) setCaptureCardAudioProfile();

  const int result = m_captureCardShare->ShareStart(cardId, enableAudio);
  if (result != 0) m_captureCardShare.reset();
  return result;
}

void VireoEngineMediator::setCaptureCardAudioProfile() {
  m_captureCardShare->SetShareAudioProfile(
      [this](uint32_t samplesPerSec, uint32_t bitsPerSample, uint32_t channels) {
        m_device->setCaptureAudioProfile(samplesPerSec, bitsPerSample, channels);
        m_captureCardShare->StartPlayout(samplesPerSec, bitsPerSample, channels);
      });
}

void VireoEngineMediator::Tick() {
  platform::main_queue::RequireMainThread();
  Capture().Tick();
  if (const auto frameSlots = m_engineController.GetFrameSlots()) frameSlots->ClearSlots();
}

void VireoEngineMediator::scShareStop() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void VireoEngineMediator::scShareStop()");
  if (m_captureCardShare) {
    m_captureCardShare.reset();
  } else {
    Bridge().ShareStop([this] { m_engineController.unpublishScreen(); });
  }
}

void VireoEngineMediator::stopRunningShare() {
  if (m_captureCardShare || ScreenShare::IsSharing()) scShareStop();
}

void VireoEngineMediator::scSharePause() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void VireoEngineMediator::scSharePause()");
  if (m_captureCardShare) {
    m_captureCardShare->SharePause();
  } else {
    ScreenShare::SharePause();
  }
}

void VireoEngineMediator::scShareResume() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void VireoEngineMediator::scShareResume()");
  if (m_captureCardShare) {
    m_captureCardShare->ShareResume();
  } else {
    ScreenShare::ShareResume();
  }
}

void VireoEngineMediator::setEffectParam(double /*first*/, double /*second*/, double /*third*/) {
  platform::main_queue::RequireMainThread();
}

void VireoEngineMediator::scSetCaptureFps(uint32_t fps) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void VireoEngineMediator::scSetCaptureFps(unsigned int)");
  CaptureCardShare::SetVideoFps(fps);
}

void VireoEngineMediator::scSetCaptureFrameResolutionLimit(uint32_t width, uint32_t height) {
  platform::main_queue::RequireMainThread();
  const auto scope =
      kLog.Scope("void VireoEngineMediator::scSetCaptureFrameResolutionLimit(unsigned int, unsigned int)");
  CaptureCardShare::SetVideoProfile(width, height);
}

}  // namespace HALVORAN_VIREO
