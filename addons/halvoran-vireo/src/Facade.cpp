/*
 * Holds the exported functions that take steps of their own around the mediator, its controller
 * and ScreenShare. init creates the log, prepares audio and screen capture, hooks the mediator's
 * Tick into the scheduler's loop and then starts the engine, in that order. Later calls reach the
 * mediator through g_controller, and the controller through the mediator. The share memory
 * functions also depend on the controller's frame slots, which may be absent.
 */
#include "addons/halvoran-vireo/src/Facade.h"

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/VireoEngineMediator.h"
#include "addons/halvoran-vireo/src/engine/Streams.h"
#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"
#include "addons/halvoran-vireo/src/share/ScreenShare.h"
#include "libs/halvoran-audiocapturer/src/AudioCapturer.h"
#include "libs/halvoran-crash-dump/src/CrashDump.h"
#include "libs/nectra/src/CallbackScheduler.h"

namespace HALVORAN_VIREO {
namespace {

using nectra::CallbackScheduler;

VireoEngineController& Controller() { return g_controller->controller(); }

}  // namespace

int init(const std::string& appId, const std::string& logPath, const std::string& serverName,
         bool enableRtcLog, PCSDKLogVersion logVersion) {
  // The log is created first because the scope below is opened on it.
  kLog.Create(logVersion, logPath);
  const auto scope = kLog.Scope(
      "int64_t HALVORAN_VIREO::init(const std::string &, const std::string &, const std::string &, bool, "
      "const HALVORAN_VIREO::PCSDKLogVersion &)");

  HALVORAN_AUDIOCAPTURER::AudioCapturer::Create()->Init(logPath.c_str(), logVersion);
  Capture().Initialize(logPath.c_str(), logVersion);
  // The static is initialized once, so a second init adds no second listener. The lambda looks
  // g_controller up at each turn of the loop instead of keeping the object.
  [[maybe_unused]] static const int once =
      CallbackScheduler::GetInstance()->AddLoopListener([] { g_controller->Tick(); });

  return g_controller->initEngine(appId, serverName, logPath, enableRtcLog, logVersion);
}

int setFPS(int64_t fps) {
  // Keeps zero out of the division below. The period is cut to a whole number: 30 gives 33 and 60
  // gives 16.
  if (fps < 1) return -1;
  CallbackScheduler::GetInstance()->SetTimerRepeat(1000 / fps);
  return 0;
}

void enableDebug(bool enable) {
  kLog.Info("enableDebug enable:{}", enable);
  g_controller->enableDebug(enable);
}

int initNativeLogger(const std::string& fileName, const std::string& logPath, PCSDKLogVersion logVersion) {
  // If the log cannot be created, the crash handler is not installed either.
  if (kLog.Create(logVersion, logPath, fileName) != 0) return -1;
  HALVORAN_CRASH_DUMP::InstallCrashHandler(logPath, /*dumpCrash=*/true);
  return 0;
}

int initRTCSDKLogger(const std::string& /*fileName*/, const std::string& logPath,
                     PCSDKLogVersion logVersion) {
  // The caller's file name is ignored, and the fixed name RTCSDK is used in its place.
  return kKitLog.Create(logVersion, logPath, "RTCSDK");
}

int nativeLog(LogLevel level, const std::string& message) {
  // The message is an argument and not the format, so braces in it are written as they stand.
  kLog.Write(SeverityOf(level), "{}", message);
  return 0;
}

int setLogProduction(bool production) {
  return nectra::NectraLogger::GetInstance()->SetProduction(production);
}

int leaveMeeting() {
  // Sent before the channel is left, so scripts are told even if leaving fails. The streams are
  // cleared in either case, and the caller gets leaveChannel's result.
  Callback_shareMemoryUpdate().set_op(ShareMemoryOperation::kClearAll).set_diffs({}).Emit();
  const int result = g_controller->leaveChannel();
  Streams().Clear();
  return result;
}

uint32_t getPlaybackDeviceVolume() {
  // Also the answer if the controller writes nothing, so a script cannot tell that case from a
  // volume of 0.
  uint32_t volume = 0;
  Controller().getPlaybackDeviceVolume(&volume);
  return volume;
}

uint32_t getRecordingDeviceVolume() {
  uint32_t volume = 0;
  Controller().getRecordingDeviceVolume(&volume);
  return volume;
}

void setDnsResults(const std::vector<Dns>& results) {
  std::map<std::string, std::string> addresses;
  // try_emplace keeps the first address: of two records for one domain, the second is dropped.
  for (const auto& [domain, ip] : results) addresses.try_emplace(domain, ip);
  VireoEngineController::setDnsResults(addresses);
}

int setEffectParam(double first, double second, double third) {
  g_controller->setEffectParam(first, second, third);
  return 0;
}

int scShareDesktop(int desktopId) { return g_controller->scShareDesktop(desktopId, /*enableAudio=*/false); }

int scShareWindow(int windowId) { return g_controller->scShareWindow(windowId, /*enableAudio=*/false); }

int scShareCaptureCard(const std::string& deviceID, bool enableAudio) {
  return g_controller->scShareCaptureCard(deviceID, enableAudio);
}

void scSetCaptureFps(int fps) {
  // Both are told, so that ScreenShare and the mediator do not go by different rates.
  ScreenShare::SetCaptureFps(fps);
  VireoEngineMediator::scSetCaptureFps(static_cast<uint32_t>(fps));
}

void scSetCaptureFrameResolutionLimit(const CaptureFrameResolutionLimit& limit) {
  ScreenShare::SetCaptureFrameResolutionLimit(limit);
  VireoEngineMediator::scSetCaptureFrameResolutionLimit(static_cast<uint32_t>(limit.maxResolutionWidth),
                                                        static_cast<uint32_t>(limit.maxResolutionHeight));
}

void enableFrameEncrypt(bool enable) {
  kLog.Info("enableFrameEncrypt() enable:{}", enable);
  Controller().enableFrameEncrypt(enable);
}

std::vector<ShareMemoryDiff> getShareMemoryInfo() {
  const auto frameSlots = Controller().GetFrameSlots();
  // Without frame slots the script gets an empty list and no error.
  return frameSlots ? frameSlots->GetShareMemoryInfo() : std::vector<ShareMemoryDiff>();
}

void clearShareMemory(const std::vector<ShareMemoryDiff>& diffs) {
  kLog.Info("ClearShareMemory - clear share memory size before startup: {}", diffs.size());
  const auto frameSlots = Controller().GetFrameSlots();
  // Checked before the loop, so without frame slots the listed regions are left alone as well.
  if (!frameSlots) {
    kLog.Info("clearShareMemory - g_controller or frame slots nullptr");
    return;
  }
  // The regions that the script lists go first, and then the slots held now.
  for (const ShareMemoryDiff& diff : diffs) slots::RemoveLeftoverRegion(diff);
  kLog.Info("clearShareMemory - DestroyAllSlots");
  frameSlots->DestroyAllSlots();
}

void setMultiBufferNumber(int64_t num) {
  const auto frameSlots = Controller().GetFrameSlots();
  // The number is not remembered: called while there are no frame slots, this has no effect and
  // logs nothing.
  if (!frameSlots) return;
  kLog.Info("SetMultiBufferNumber - num: {}", num);
  frameSlots->SetMultiBufferNumber(num);
}

}  // namespace HALVORAN_VIREO
