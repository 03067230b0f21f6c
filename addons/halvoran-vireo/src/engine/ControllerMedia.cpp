// VireoEngineController: what is sent and received, and in which quality.

#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/engine/VireoEngineController.h"

namespace HALVORAN_VIREO {
namespace {

using kit::VireoEngineKit;

void AnnounceEnable(std::string_view apiName, bool enable) {
  NectraLogger::ReportCall(apiName, {{"enable", enable ? "enable" : "disable"}});
  kLog.Info("{} - enable: {}", apiName, enable);
}

void AnnounceMute(std::string_view apiName, bool mute) {
  NectraLogger::ReportCall(apiName, {{"isMute", MutedText(mute)}});
  kLog.Info("{} - isMute: {}", apiName, mute);
}

void AnnounceMute(std::string_view apiName, const std::string& uid, bool mute) {
  NectraLogger::ReportCall(apiName, {{"uid", uid}, {"isMute", MutedText(mute)}});
  kLog.Info("{} - uid: {}, isMute: {}", apiName, uid, mute);
}

/// Resembles JSON, but is none: the colons stand inside the quotes, and a comma follows every profile.
std::string ProfileText(const std::vector<Resolution>& profiles) {
  std::string text = "[";
  for (const Resolution& profile : profiles) {
    text += fmt::format(R"({{"width:"{},"height:"{},"frameRate:"{},"maxKbps:"{},"scaleMode:"{}}},)",
                        profile.width, profile.height, profile.frameRate, profile.maxKbps,
                        static_cast<int>(profile.scaleMode));
  }
  return text + "]";
}

}  // namespace

int VireoEngineController::enableVideo() {
  Announce("enableVideo");
  return send(&VireoEngineKit::enableVideo);
}

int VireoEngineController::disableVideo() {
  Announce("disableVideo");
  return send(&VireoEngineKit::disableVideo);
}

int VireoEngineController::enableAudio() {
  Announce("enableAudio");
  return send(&VireoEngineKit::enableAudio);
}

int VireoEngineController::disableAudio() {
  Announce("disableAudio");
  return send(&VireoEngineKit::disableAudio);
}

int VireoEngineController::enableLocalVideo(bool enable) {
  AnnounceEnable("enableLocalVideo", enable);
  return send(&VireoEngineKit::enableLocalVideo, enable);
}

int VireoEngineController::enableLocalAudio(bool enable) {
  AnnounceEnable("enableLocalAudio", enable);
  return send(&VireoEngineKit::enableLocalAudio, enable);
}

int VireoEngineController::muteLocalVideoStream(bool mute) {
  AnnounceMute("muteLocalVideoStream", mute);
  return send(&VireoEngineKit::muteLocalVideoStream, mute);
}

int VireoEngineController::muteLocalAudioStream(bool mute) {
  AnnounceMute("muteLocalAudioStream", mute);
  return send(&VireoEngineKit::muteLocalAudioStream, mute);
}

int VireoEngineController::muteAllRemoteVideoStreams(bool mute) {
  AnnounceMute("muteAllRemoteVideoStreams", mute);
  return send(&VireoEngineKit::muteAllRemoteVideoStreams, mute);
}

int VireoEngineController::muteAllRemoteAudioStreams(bool mute) {
  AnnounceMute("muteAllRemoteAudioStreams", mute);
  return send(&VireoEngineKit::muteAllRemoteAudioStreams, mute);
}

int VireoEngineController::muteRemoteVideoStream(const std::string& uid, bool mute) {
  AnnounceMute("muteRemoteVideoStream", uid, mute);
  return send(&VireoEngineKit::muteRemoteVideoStream, uid, mute);
}

int VireoEngineController::muteRemoteAudioStream(const std::string& uid, bool mute) {
  AnnounceMute("muteRemoteAudioStream", uid, mute);
  return send(&VireoEngineKit::muteRemoteAudioStream, uid, mute);
}

int VireoEngineController::setClientRole(ClientRole role) {
  AnnounceValue("setClientRole", "role", static_cast<int>(role));
  return send(&VireoEngineKit::setClientRole, static_cast<kit::VireoClientRole>(role), /*key=*/{});
}

int VireoEngineController::forceSetVideoProfiles(const std::vector<Resolution>& profiles) {
  const std::string text = ProfileText(profiles);
  NectraLogger::ReportCall("forceSetVideoProfiles", {{"profiles", text}});
  kLog.Info("forceSetVideoProfiles - profile: {}", text);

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
  AnnounceValue("setSendVideoDynamicBitRate", "bitRate", bitRate);
  return send(&VireoEngineKit::setSendVideoMaxKbps, bitRate);
}

int VireoEngineController::setSendScreenDynamicBitRate(uint32_t bitRate) {
  AnnounceValue("setSendScreenDynamicBitRate", "bitRate", bitRate);
  return send(&VireoEngineKit::setSendScreenMaxKbps, bitRate);
}

int VireoEngineController::setAudioProfile(AudioProfileType profile) {
  const auto code = static_cast<int>(profile);
  NectraLogger::ReportCall("setAudioProfile", {{"audioProfile", std::to_string(code)}});
  kLog.Info("setAudioProfile - profile: {}", code);
  return 0;
}

int VireoEngineController::setAppVersion(const std::string& version) {
  send(&VireoEngineKit::SetAppVersion, version);
  return 0;
}

}  // namespace HALVORAN_VIREO
