#include "addons/halvoran-vireo/src/engine/VireoEngineEventDelegate.h"

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/engine/Streams.h"

namespace HALVORAN_VIREO {
namespace {

using std::to_string;

template <typename Event>
void NotifyJoin(std::string_view apiName, const std::string& channel, const std::string& uid,
                int64_t elapsed) {
  NectraLogger::ReportCallback(apiName,
                               {{"channelID", channel}, {"uid", uid}, {"elapsed", to_string(elapsed)}});
  kLog.Info("{} - channelID: {}, uid: {}, elapsed: {}", apiName, channel, uid, elapsed);
  Event().set_channel(channel).set_uid(uid).set_elapsed(elapsed).Emit();
}

template <typename Event>
void NotifyEnabled(std::string_view apiName, bool enabled, const std::string& uid) {
  NectraLogger::ReportCallback(apiName, {{"uid", uid}, {"enable", EnabledText(enabled)}});
  Event().set_uid(uid).set_isEnabled(enabled).Emit();
}

void NoteFirstLocalFrame(std::string_view apiName, kit::VireoSize size) {
  NectraLogger::ReportCallback(apiName,
                               {{"width", to_string(size.width)}, {"height", to_string(size.height)}});
  kLog.Info("{} - width: {}, height: {}", apiName, size.width, size.height);
}

/// A warning or an error of the engine, reported and logged with the low half of its code.
void ReportFault(void (NectraLogger::*log)(const nectra::ApiReport&) const, std::string_view apiName,
                 int32_t lowBits) {
  (NectraLogger::GetInstance()->*log)(NectraLogger::Named(apiName, {{"errorCode", to_string(lowBits)}}));
  kLog.Info("{} - errorCode: {}", apiName, lowBits);
}

void WithdrawRegionOf(const std::string& sid) {
  Callback_shareMemoryUpdate()
      .set_op(ShareMemoryOperation::kRemove)
      .set_diffs(Streams().GetRemoveDiffsBySid(sid))
      .Emit();
}

}  // namespace

void VireoEngineEventDelegate::didOccurWarning(int64_t code) {
  const auto lowBits = static_cast<int32_t>(code);
  ReportFault(&NectraLogger::LogWarningAsync, "onWarning", lowBits);
  Callback_warning().set_errorCode(lowBits).Emit();
}

void VireoEngineEventDelegate::didOccurError(int64_t code) {
  const auto lowBits = static_cast<int32_t>(code);
  ReportFault(&NectraLogger::LogErrorAsync, "onError", lowBits);
  Callback_error().set_errorCode(code).Emit();
}

void VireoEngineEventDelegate::didLogReport(const std::string& tag, const std::string& content) {
  m_logHandler.onLog(tag.c_str(), content.c_str());
}

void VireoEngineEventDelegate::didJoinChannel(const std::string& channel, const std::string& uid,
                                              int64_t elapsed) {
  NotifyJoin<Callback_joinChannelSuccess>("onJoinChannelSuccess", channel, uid, elapsed);
}

void VireoEngineEventDelegate::didRejoinChannel(const std::string& channel, const std::string& uid,
                                                int64_t elapsed) {
  NotifyJoin<Callback_rejoinChannelSuccess>("onRejoinChannelSuccess", channel, uid, elapsed);
}

void VireoEngineEventDelegate::connectionDidInterrupted() {
  Announce("onConnectionInterrupted");
  Callback_connectionInterrupted().Emit();
}

void VireoEngineEventDelegate::connectionDidLost() {
  Announce("onConnectionLost");
  Callback_connectionLost().Emit();
}

void VireoEngineEventDelegate::websocketDisconnect() {
  Announce("onWebsocketDisconnect");
  Callback_websocketDisconnect().Emit();
}

void VireoEngineEventDelegate::didJoinedOfUid(const std::string& uid, int64_t elapsed) {
  NectraLogger::ReportCallback("onUserJoined", {{"uid", uid}, {"elapsed", to_string(elapsed)}});
  kLog.Info("onUserJoined - uid: {}, elapsed: {}", uid, elapsed);
  Callback_userJoin().set_uid(uid).set_elapsed(elapsed).Emit();
}

void VireoEngineEventDelegate::didOfflineOfUid(const std::string& uid, kit::VireoUserOfflineReason reason) {
  const auto code = static_cast<int32_t>(reason);
  NectraLogger::ReportCallback("onUserLeft", {{"uid", uid}, {"reason", to_string(code)}});
  kLog.Info("onUserLeft - uid: {}, reason: {}", uid, code);
  Callback_userLeave().set_uid(uid).set_reason(UserOfflineReason{code}).Emit();
}

void VireoEngineEventDelegate::didVideoMuted(bool muted, const std::string& uid) {
  NectraLogger::ReportCallback("onVideoMuted", {{"uid", uid}, {"muted", MutedText(muted)}});
  kLog.Info("onVideoMuted - muted: {}, suid: {}", MutedText(muted), uid);
  Callback_userMuteVideo().set_uid(uid).set_muted(muted).Emit();
}

void VireoEngineEventDelegate::didAudioMuted(bool muted, const std::string& uid) {
  NectraLogger::ReportCallback("onAudioMuted", {{"uid", uid}, {"muted", MutedText(muted)}});
  kLog.Info("onAudioMuted - uid: {}, muted: {}", uid, MutedText(muted));
  Callback_userMuteAudio().set_uid(uid).set_muted(muted).Emit();
}

void VireoEngineEventDelegate::didVideoEnabled(bool enabled, const std::string& uid) {
  NotifyEnabled<Callback_userEnableVideo>("onVideoEnabled", enabled, uid);
}

void VireoEngineEventDelegate::didAudioEnabled(bool enabled, const std::string& uid) {
  NotifyEnabled<Callback_userEnableAudio>("onAudioEnabled", enabled, uid);
}

void VireoEngineEventDelegate::didLocalVideoEnabled(bool enabled, const std::string& uid) {
  NotifyEnabled<Callback_userEnableLocalVideo>("onLocalVideoEnabled", enabled, uid);
}

void VireoEngineEventDelegate::didLocalAudioEnabled(bool enabled, const std::string& uid) {
  NotifyEnabled<Callback_userEnableLocalAudio>("onLocalAudioEnabled", enabled, uid);
}

void VireoEngineEventDelegate::didStreamAdded(const kit::VireoStream& stream) {
  const auto& [uid, sid, hasVideo, hasAudio, isScreen, profiles] = stream;
  NectraLogger::ReportCallback("onStreamAdded", {{"uid", uid}, {"streamID", sid}});
  kLog.Info("onStreamAdded - uid: {}, sid: {}, hasVideo: {:d}, hasAudio: {:d}, isScreen: {:d}", uid, sid,
            hasVideo, hasAudio, isScreen);

  std::vector<Resolution> solutions;
  solutions.reserve(profiles.size());
  for (const kit::VireoVideoSolution& profile : profiles) {
    solutions.push_back({.width = profile.width,
                         .height = profile.height,
                         .maxKbps = profile.maxKbps,
                         .frameRate = profile.frameRate,
                         .scaleMode = static_cast<ScaleMode>(profile.scaleMode)});
  }
  Callback_streamAdded()
      .set_uid(uid)
      .set_streamId(sid)
      .set_isScreen(isScreen)
      .set_solutions(solutions)
      .Emit();
  Streams().UpdateStream(sid, uid, hasVideo, hasAudio, isScreen, solutions);
}

void VireoEngineEventDelegate::didStreamRemoved(const kit::VireoStream& stream) {
  const auto& [uid, sid, hasVideo, hasAudio, isScreen, profiles] = stream;
  NectraLogger::ReportCallback("onStreamRemoved", {{"uid", uid}, {"streamID", sid}});
  kLog.Info("onStreamRemoved - uid: {}, streamID: {}, hasVideo: {:d}, hasAudio: {:d}, isScreen: {:d}", uid,
            sid, hasVideo, hasAudio, isScreen);

  WithdrawRegionOf(sid);
  Streams().RemoveStream(sid);
  Callback_streamRemoved().set_uid(uid).set_streamId(sid).set_isScreen(isScreen).Emit();
}

void VireoEngineEventDelegate::didStreamSubscribed(kit::VireoSubscribeState state,
                                                   const std::string& streamId,
                                                   const kit::VireoSubscribeConfig& config) {
  const auto code = static_cast<int32_t>(state);
  NectraLogger::ReportCallback(
      "onStreamSubscribed", {{"stateCode", to_string(static_cast<int64_t>(state))}, {"streamID", streamId}});
  kLog.Info("onStreamSubscribed - sid: {}, subVideo: {}, subAudio: {}, video index: {}, stateCode: {}",
            streamId, config.subVideo, config.subAudio, config.videoIndex, code);
  Callback_streamSubscribed()
      .set_state(StreamSubscribedState{code})
      .set_streamId(streamId)
      .set_config({config.subVideo, config.subAudio, config.videoIndex})
      .Emit();

  if (state == kit::VireoSubscribeState::kSuccess && !config.subVideo) {
    kLog.Info("shareMemoryUpdate - op: {}, sid: {}", static_cast<int>(ShareMemoryOperation::kRemove),
              streamId);
    WithdrawRegionOf(streamId);
  }
  if (const auto known = Streams().FindStreamInfoBySid(streamId)) {
    Streams().UpdateStream(streamId, known->uid, config.subVideo, config.subAudio, known->isScreen,
                           known->resolutions);
  }
}

void VireoEngineEventDelegate::didStreamSizeChange(const std::string& uid, int32_t width, int32_t height,
                                                   int32_t rotation) {
  Callback_streamSizeChange().set_uid(uid).set_width(width).set_height(height).set_rotation(rotation).Emit();
}

void VireoEngineEventDelegate::firstLocalVideoFrameWithSize(kit::VireoSize size, int64_t elapsed) {
  NoteFirstLocalFrame("onFirstLocalVideoFrame", size);
  Callback_firstLocalVideoFrame()
      .set_width(static_cast<int64_t>(size.width))
      .set_height(static_cast<int64_t>(size.height))
      .set_elapsed(elapsed)
      .Emit();
}

void VireoEngineEventDelegate::firstLocalScreenFrameWithSize(kit::VireoSize size, int64_t /*elapsed*/) {
  NoteFirstLocalFrame("onFirstLocalScreenFrame", size);
}

void VireoEngineEventDelegate::firstRemoteVideoFrameOfUid(const std::string& uid, kit::VireoSize size,
                                                          int64_t elapsed) {
  NectraLogger::ReportCallback(
      "onFirstRemoteVideoFrame",
      {{"uid", uid}, {"width", to_string(size.width)}, {"height", to_string(size.height)}});
  kLog.Info("onFirstRemoteVideoFrame - uid: {}, width: {}, height: {}", uid, size.width, size.height);
  Callback_firstRemoteVideoFrame()
      .set_id(uid)
      .set_width(static_cast<int64_t>(size.width))
      .set_height(static_cast<int64_t>(size.height))
      .set_elapsed(elapsed)
      .Emit();
}

void VireoEngineEventDelegate::firstRemoteScreenFrameOfUid(const std::string& uid, kit::VireoSize size,
                                                           int64_t elapsed) {
  NectraLogger::ReportCallback("onFirstRemoteScreenFrame", {{"uid", uid},
                                                            {"width", to_string(size.width)},
                                                            {"height", to_string(size.height)},
                                                            {"elapsed", to_string(elapsed)}});
}

void VireoEngineEventDelegate::firstRemoteAudioFrameOfUid(const std::string& uid, int64_t elapsed) {
  NectraLogger::ReportCallback("onFirstRemoteAudioFrame", {{"uid", uid}, {"elapsed", to_string(elapsed)}});
  kLog.Info("onFirstRemoteAudioFrame - uid: {}, elapsed: {}", uid, elapsed);
  Callback_firstRemoteAudioFrame().set_id(uid).set_elapsed(elapsed).Emit();
}

void VireoEngineEventDelegate::reportRtcStats(const kit::VireoStats& stats) {
  Callback_rtcStats()
      .set_rtcStats({.duration = stats.duration,
                     .txBytes = stats.txBytes,
                     .rxBytes = stats.rxBytes,
                     .txKBitRate = stats.txKBitRate,
                     .rxKBitRate = stats.rxKBitRate,
                     .txAudioKBitRate = stats.txAudioKBitrate,
                     .rxAudioKBitRate = stats.rxAudioKBitrate,
                     .txVideoKBitRate = stats.txVideoKBitrate,
                     .rxVideoKBitRate = stats.rxVideoKBitrate,
                     .userCount = stats.users,
                     .cpuAppUsage = stats.cpuAppUsage,
                     .cpuTotalUsage = stats.cpuTotalUsage})
      .Emit();
}

void VireoEngineEventDelegate::reportAudioVolumeIndicationOfSpeakers(
    const std::vector<kit::VireoAudioVolumeInfo>& speakers, int64_t totalVolume) {
  std::vector<AudioVolumeChangeData> infos;
  infos.reserve(speakers.size());
  for (const auto& [uid, volume] : speakers) infos.push_back({uid, volume});
  Callback_audioVolumeChange().set_infos(std::move(infos)).set_totalVolume(totalVolume).Emit();
}

void VireoEngineEventDelegate::networkQuality(const std::string& uid, int64_t txQuality, int64_t rxQuality) {
  Callback_networkQuality()
      .set_uid(uid)
      .set_txQuality(static_cast<NetworkQuality>(txQuality))
      .set_rxQuality(static_cast<NetworkQuality>(rxQuality))
      .Emit();
}

}  // namespace HALVORAN_VIREO
