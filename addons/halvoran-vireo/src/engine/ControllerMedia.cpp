// VireoEngineController: what is sent and received, and in which quality.

#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO {
namespace {

using kit::VireoEngineKit;

// The export table reports these calls; the controller logs them.

void LogEnable(std::string_view apiName, bool enable) { kLog.Info("{} - enable: {}", apiName, enable); }

void LogMute(std::string_view apiName, bool mute) { kLog.Info("{} - isMute: {}", apiName, mute); }

void LogMute(std::string_view apiName, const std::string& uid, bool mute) {
  kLog.Info("{} - uid: {}, isMute: {}", apiName, uid, mute);
}

}  // namespace

/// Resembles JSON, but is none: the colons stand inside the quotes, and a comma follows every profile.
std::string ReportText(const std::vector<Resolution>& profiles) {
  std::string text = "[";
  for (const Resolution& profile : profiles) {
    text += fmt::format(R"({{"width:"{},"height:"{},"frameRate:"{},"maxKbps:"{},"scaleMode:"{}}},)",
                        profile.width, profile.height, profile.frameRate, profile.maxKbps,
                        static_cast<int>(profile.scaleMode));
  }
  return text + "]";
}

int VireoEngineController::enableVideo() {
  platform::main_queue::RequireMainThread();
  kLog.Info("enableVideo");
  return send(&VireoEngineKit::enableVideo);
}

int VireoEngineController::disableVideo() {
  platform::main_queue::RequireMainThread();
  kLog.Info("disableVideo");
  return send(&VireoEngineKit::disableVideo);
}

int VireoEngineController::enableAudio() {
  platform::main_queue::RequireMainThread();
  kLog.Info("enableAudio");
  return send(&VireoEngineKit::enableAudio);
}

int VireoEngineController::disableAudio() {
  platform::main_queue::RequireMainThread();
  kLog.Info("disableAudio");
  return send(&VireoEngineKit::disableAudio);
}

int VireoEngineController::enableLocalVideo(bool enable) {
  platform::main_queue::RequireMainThread();
  LogEnable("enableLocalVideo", enable);
  return send(&VireoEngineKit::enableLocalVideo, enable);
}

int VireoEngineController::enableLocalAudio(bool enable) {
  platform::main_queue::RequireMainThread();
  LogEnable("enableLocalAudio", enable);
  return send(&VireoEngineKit::enableLocalAudio, enable);
}

int VireoEngineController::muteLocalVideoStream(bool mute) {
  platform::main_queue::RequireMainThread();
  LogMute("muteLocalVideoStream", mute);
  return send(&VireoEngineKit::muteLocalVideoStream, mute);
}

int VireoEngineController::muteLocalAudioStream(bool mute) {
  platform::main_queue::RequireMainThread();
  LogMute("muteLocalAudioStream", mute);
  return send(&VireoEngineKit::muteLocalAudioStream, mute);
}

int VireoEngineController::muteAllRemoteVideoStreams(bool mute) {
  platform::main_queue::RequireMainThread();
  LogMute("muteAllRemoteVideoStreams", mute);
  return send(&VireoEngineKit::muteAllRemoteVideoStreams, mute);
}

int VireoEngineController::muteAllRemoteAudioStreams(bool mute) {
  platform::main_queue::RequireMainThread();
  LogMute("muteAllRemoteAudioStreams", mute);
  return send(&VireoEngineKit::muteAllRemoteAudioStreams, mute);
}

int VireoEngineController::muteRemoteVideoStream(const std::string& uid, bool mute) {
  platform::main_queue::RequireMainThread();
  LogMute("muteRemoteVideoStream", uid, mute);
  return send(&VireoEngineKit::muteRemoteVideoStream, uid, mute);
}

int VireoEngineController::muteRemoteAudioStream(const std::string& uid, bool mute) {
  platform::main_queue::RequireMainThread();
  LogMute("muteRemoteAudioStream", uid, mute);
  return send(&VireoEngineKit::muteRemoteAudioStream, uid, mute);
}

int VireoEngineController::setClientRole(ClientRole role) {
  platform::main_queue::RequireMainThread();
  LogValue("setClientRole", "role", static_cast<int>(role));
  return send(&VireoEngineKit::setClientRole, static_cast<kit::VireoClientRole>(role), /*key=*/{});
}

int VireoEngineController::forceSetVideoProfiles(const std::vector<Resolution>& profiles) {
  platform::main_queue::RequireMainThread();
  kLog.Info("forceSetVideoProfiles - profile: {}", ReportText(profiles));

  std::vector<kit::VireoVideoSolution> solutions;
  solutions.reserve(profiles.size());
  for (const Resolution& profile : profiles) {
    solutions.push_back({.width = profile.width,
                         .height = profile.height,
                         .frameRate = profile.frameRate,
                         .maxKbps = profile.maxKbps,
                         .scaleMode = static_cast<kit::VireoScaleMode>(profile.scaleMode)});
  }
  return send(&VireoEngineKit::forceSetVideoProfiles, solutions);
}

int VireoEngineController::setSendVideoDynamicBitRate(uint32_t bitRate) {
  platform::main_queue::RequireMainThread();
  LogValue("setSendVideoDynamicBitRate", "bitRate", bitRate);
  return send(&VireoEngineKit::setSendVideoMaxKbps, bitRate);
}

int VireoEngineController::setSendScreenDynamicBitRate(uint32_t bitRate) {
  platform::main_queue::RequireMainThread();
  LogValue("setSendScreenDynamicBitRate", "bitRate", bitRate);
  return send(&VireoEngineKit::setSendScreenMaxKbps, bitRate);
}

int VireoEngineController::setAudioProfile(AudioProfileType profile) {
  platform::main_queue::RequireMainThread();
  const auto code = static_cast<int>(profile);
  kLog.Info("setAudioProfile - profile: {}", code);
  return 0;
}

int VireoEngineController::setAppVersion(const std::string& version) {
  platform::main_queue::RequireMainThread();
  send(&VireoEngineKit::SetAppVersion, version);
  return 0;
}

}  // namespace HALVORAN_VIREO
