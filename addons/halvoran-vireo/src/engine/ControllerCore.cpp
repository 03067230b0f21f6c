// VireoEngineController: the engine's life, the channel, and the settings that outlast both.

#include <unistd.h>

#include <string_view>

#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/engine/Streams.h"
#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"
#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO {

using kit::VireoEngineKit;

int VireoEngineController::initEngine(const std::string& appId, const std::string& serverName,
                                      bool enableRtcLog) {
  platform::main_queue::RequireMainThread();
  const auto scope =
      kLog.Scope("virtual int VireoEngineController::initEngine(const char *, const std::string &, bool)");
  kLog.Info("initEngine - appID: {}, serverName: {}, processId: {}", appId, serverName, getpid());
  if (read(m_engine)) return 0;

  m_bEnableRtcLog = enableRtcLog;
  m_serverName = serverName;

  // The addon's tick reopens every slot for one frame (`VireoEngineMediator::Tick`).
  write(m_frameSlots, std::make_shared<slots::VideoFrameSlots>(serverName));

  write(m_engine, VireoEngineKit::sharedEngineWithAppId(appId, &m_eventDelegate));
  if (const auto engine = read(m_engine)) {
    m_engineObservers = std::make_unique<EngineObservers>(*engine, *this);
  }
  return 0;
}

VireoEngineController::EngineObservers::EngineObservers(VireoEngineKit& engine,
                                                        VireoEngineController& controller)
    : video(controller, controller.m_bEnableFrameEncrypt),
      videoBinding(engine, video),
      audioBinding(engine, controller.m_audioFrameObserver),
      deviceBinding(engine, controller.m_audioDeviceObserver) {}

int VireoEngineController::destroy() {
  platform::main_queue::RequireMainThread();
  Announce("destroy");
  if (!read(m_engine)) return 0;

  leaveChannel();
  m_engineObservers.reset();
  VireoEngineKit::destroy();
  write(m_engine, nullptr);
  return 0;
}

int VireoEngineController::joinChannel(const std::string& token, const std::string& channelId,
                                       const std::string& uid, const std::string& info,
                                       const std::string& traceId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope(
      "virtual int VireoEngineController::joinChannel(const char *, const char *, const char *, const char "
      "*, const char *)");
  NectraLogger::ReportCall("joinChannel", {{"channelID", channelId}, {"uid", uid}, {"info", info}});
  kLog.Info("joinChannel - channelID: {}, uid: {}, info: {},traceId:{}", channelId, uid, info, traceId);

  write(m_hostUserID, uid);
  Streams().RemovePreviewStream();
  return send(&VireoEngineKit::joinChannelByKey, token, channelId, info, uid, traceId);
}

int VireoEngineController::leaveChannel() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual int VireoEngineController::leaveChannel()");
  Announce("leaveChannel");
  write(m_hostUserID, {});
  return send(&VireoEngineKit::leaveChannel, [](const kit::VireoStats&) {});
}

int VireoEngineController::connect() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual int VireoEngineController::connect()");
  kLog.Info("connect");
  send(&VireoEngineKit::connect);
  return 0;
}

int VireoEngineController::disconnect() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual int VireoEngineController::disconnect()");
  kLog.Info("disconnect");
  send(&VireoEngineKit::disconnect);
  return 0;
}

std::string VireoEngineController::GetHostUserID() const { return read(m_hostUserID); }

std::shared_ptr<slots::VideoFrameSlots> VireoEngineController::GetFrameSlots() const {
  return read(m_frameSlots);
}

void VireoEngineController::enableRtcLog(bool enable) {
  platform::main_queue::RequireMainThread();
  m_bEnableRtcLog = enable;
}

void VireoEngineController::enableFrameEncrypt(bool enable) {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("enableFrameEncrypt", {{"enable", enable ? "1" : "0"}});
  m_bEnableFrameEncrypt = enable;
}

bool VireoEngineController::onLog(const char* tag, const char* content) {
  if (tag == nullptr || content == nullptr) return true;
  if (m_bEnableRtcLog) kKitLog.Info("[{}] {}", tag, content);
  // Why a join or a connect failed belongs in our own log, whether the kit's is kept or not.
  if (std::string_view(tag) == kit::kVireoFailureTag) kLog.Error("[{}] {}", tag, content);
  return true;
}

std::string VireoEngineController::getRTCSDKVersion() {
  platform::main_queue::RequireMainThread();
  NectraLogger::ReportCall("getRTCSDKVersion");
  return VireoEngineKit::getSdkVersion();
}

int VireoEngineController::setVendorType(VireoVendorType type) {
  platform::main_queue::RequireMainThread();
  const auto scope =
      kLog.Scope("static int VireoEngineController::setVendorType(const HALVORAN_VIREO::VireoVendorType &)");
  const auto code = static_cast<int32_t>(type);
  kLog.Info("setVendorType - vendorType: {}", code);
  return VireoEngineKit::setVendorType(code);
}

void VireoEngineController::setHostName(const std::string& host) {
  platform::main_queue::RequireMainThread();
  kLog.Info("setHostName - host: {}", host);
  VireoEngineKit::setHostName(host);
}

int VireoEngineController::setLogReportContext(const std::string& projectKey, const std::string& deviceID) {
  platform::main_queue::RequireMainThread();
  kLog.Info("setLogReportContext - projectKey: {}, deviceID: {}", projectKey, deviceID);
  VireoEngineKit::setLogReportContext(projectKey, deviceID);
  return 0;
}

void VireoEngineController::setDnsResults(const std::map<std::string, std::string>& addresses) {
  platform::main_queue::RequireMainThread();
  nectra::ApiReport report(addresses.begin(), addresses.end());
  if (!addresses.contains("apiName")) report = NectraLogger::Named("setDnsResults", std::move(report));
  NectraLogger::GetInstance()->LogInfoSync(report);
  kLog.Info("setDnsResults");
  VireoEngineKit::setDnsResults(addresses);
}

}  // namespace HALVORAN_VIREO
