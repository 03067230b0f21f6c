#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine-kit/linux/Engine.h"

namespace platform::engine_kit {

/// An engine with external sources in the place of devices, and a record of all that it has reported.
class Participant : private VireoEngineDelegate,
                    VireoVideoFrameObserver,
                    VireoAudioFrameObserver,
                    AudioDeviceObserver {
 public:
  struct Frame {
    std::string source;  ///< "<uid> camera" or "<uid> screen".
    VireoVideoFrameData data;
    std::vector<uint8_t> samples;
  };

  struct Record {
    /// Lines like "joined bob" and "added bob screen". The periodic reports are not among them.
    std::vector<std::string> events;
    std::vector<VireoStream> streams;
    std::vector<Frame> frames;
    std::vector<int16_t> sound;
    std::vector<VireoAudioVolumeInfo> speakers;
    std::vector<VireoStats> stats;
  };

  Participant(const std::filesystem::path& folder, std::string uid, std::string appId = "app");

  VireoEngineKit* operator->() { return &m_engine; }
  int Join(const std::string& channel = "room");

  Record Seen();
  /// The events so far that contain `text`.
  std::vector<std::string> Events(const std::string& text);
  /// Waits for `event`, later than any that an earlier call found.
  testing::AssertionResult Hears(const std::string& event);
  /// The stream of `uid` that was added last, waited for.
  VireoStream StreamOf(const std::string& uid, bool isScreen = false);

  /// Returns once `other`, whom we have met, has dealt with all that we have sent it. It tells by a switch
  /// that we turn off and on, whose events are left out of the record.
  void Reach(Participant& other);

  /// Called on the engine's thread after each event. To be set before the join.
  std::function<void(const std::string& event)> onEvent;

 private:
  void Note(const std::string& event);
  bool NoteFrame(const std::string& source, const VireoVideoFrameData& frame);

  void OnAudioDeviceRecordStop() override;
  void didOccurWarning(int64_t code) override;
  void didOccurError(int64_t code) override;
  void didLogReport(const std::string& tag, const std::string& content) override;
  void didJoinChannel(const std::string& channel, const std::string& uid, int64_t) override;
  void didRejoinChannel(const std::string& channel, const std::string& uid, int64_t) override;
  void connectionDidInterrupted() override;
  void connectionDidLost() override;
  void didJoinedOfUid(const std::string& uid, int64_t) override;
  void didOfflineOfUid(const std::string& uid, VireoUserOfflineReason reason) override;
  void didVideoMuted(bool muted, const std::string& uid) override;
  void didAudioMuted(bool muted, const std::string& uid) override;
  void didVideoEnabled(bool enabled, const std::string& uid) override;
  void didAudioEnabled(bool enabled, const std::string& uid) override;
  void didLocalVideoEnabled(bool enabled, const std::string& uid) override;
  void didLocalAudioEnabled(bool enabled, const std::string& uid) override;
  void didStreamAdded(const VireoStream& stream) override;
  void didStreamRemoved(const VireoStream& stream) override;
  void didStreamSubscribed(VireoSubscribeState state, const std::string&,
                           const VireoSubscribeConfig& config) override;
  void didStreamSizeChange(const std::string& uid, int32_t width, int32_t height, int32_t rotation) override;
  void firstLocalVideoFrameWithSize(VireoSize size, int64_t) override;
  void firstLocalScreenFrameWithSize(VireoSize size, int64_t) override;
  void firstRemoteVideoFrameOfUid(const std::string& uid, VireoSize size, int64_t) override;
  void firstRemoteScreenFrameOfUid(const std::string& uid, VireoSize size, int64_t) override;
  void firstRemoteAudioFrameOfUid(const std::string& uid, int64_t) override;
  void reportRtcStats(const VireoStats& stats) override;
  void reportAudioVolumeIndicationOfSpeakers(const std::vector<VireoAudioVolumeInfo>& speakers,
                                             int64_t) override;
  bool OnVideoFrame(const VireoVideoFrameData& frame, const std::string& uid) override;
  bool OnScreenFrame(const VireoVideoFrameData& frame, const std::string& uid) override;
  bool OnAudioFrame(const VireoAudioFrameData& frame, const std::string& uid) override;

  const std::string m_uid;
  std::mutex m_mutex;  // guards the record
  Record m_record;
  size_t m_heard = 0;
  std::atomic<int> m_reachesExpected = 0;
  Engine m_engine;
};

}  // namespace platform::engine_kit
