/*
 * Receives the calls by which the kit reports on a session: its connection, its users, their
 * streams and first frames, and its statistics. The kit calls in through the
 * `kit::VireoEngineDelegate` interface, and each handler must keep that interface's exact
 * signature, which `override` has the compiler check. The one thing the callbacks share is the log
 * handler passed in at construction, held by reference.
 */
#pragma once

#include <string>
#include <vector>

#include "addons/halvoran-vireo/src/engine/ILogEventHandler.h"
#include "addons/halvoran-vireo/src/engine/Kit.h"

namespace HALVORAN_VIREO {

/// Turns the kit's notifications into API reports, log lines and events, and keeps the stream table in step
/// with them. It has no state, so the kit may call it on any thread.
class VireoEngineEventDelegate final : public kit::VireoEngineDelegate {
 public:
  // Borrows the handler: it must outlive this object and any callback still running on it.
  explicit VireoEngineEventDelegate(ILogEventHandler& logHandler) : m_logHandler(logHandler) {}

  void didOccurWarning(int64_t code) override;
  void didOccurError(int64_t code) override;
  void didLogReport(const std::string& tag, const std::string& content) override;

  void didJoinChannel(const std::string& channel, const std::string& uid, int64_t elapsed) override;
  void didRejoinChannel(const std::string& channel, const std::string& uid, int64_t elapsed) override;
  void connectionDidInterrupted() override;
  void connectionDidLost() override;
  void websocketDisconnect() override;

  void didJoinedOfUid(const std::string& uid, int64_t elapsed) override;
  void didOfflineOfUid(const std::string& uid, kit::VireoUserOfflineReason reason) override;
  // The flag runs the other way from the `Enabled` callbacks: true stands for muted here, for
  // enabled there.
  void didVideoMuted(bool muted, const std::string& uid) override;
  void didAudioMuted(bool muted, const std::string& uid) override;
  void didVideoEnabled(bool enabled, const std::string& uid) override;
  void didAudioEnabled(bool enabled, const std::string& uid) override;
  void didLocalVideoEnabled(bool enabled, const std::string& uid) override;
  void didLocalAudioEnabled(bool enabled, const std::string& uid) override;

  void didStreamAdded(const kit::VireoStream& stream) override;
  void didStreamRemoved(const kit::VireoStream& stream) override;
  void didStreamSubscribed(kit::VireoSubscribeState state, const std::string& streamId,
                           const kit::VireoSubscribeConfig& config) override;
  // Names the user alone, so no argument tells the camera's size from the screen's.
  void didStreamSizeChange(const std::string& uid, int32_t width, int32_t height, int32_t rotation) override;

  void firstLocalVideoFrameWithSize(kit::VireoSize size, int64_t elapsed) override;
  void firstLocalScreenFrameWithSize(kit::VireoSize size, int64_t elapsed) override;
  // Camera and screen of one user arrive with the same `uid`; which callback is called tells them
  // apart.
  void firstRemoteVideoFrameOfUid(const std::string& uid, kit::VireoSize size, int64_t elapsed) override;
  void firstRemoteScreenFrameOfUid(const std::string& uid, kit::VireoSize size, int64_t elapsed) override;
  void firstRemoteAudioFrameOfUid(const std::string& uid, int64_t elapsed) override;

  void reportRtcStats(const kit::VireoStats& stats) override;
  void reportAudioVolumeIndicationOfSpeakers(const std::vector<kit::VireoAudioVolumeInfo>& speakers,
                                             int64_t totalVolume) override;
  void networkQuality(const std::string& uid, int64_t txQuality, int64_t rxQuality) override;

 private:
  // A reference cannot be reseated, so the delegate keeps one handler for life and cannot be
  // assigned.
  ILogEventHandler& m_logHandler;
};

}  // namespace HALVORAN_VIREO
