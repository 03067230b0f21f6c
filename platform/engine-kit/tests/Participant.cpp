/*
 * Runs an engine for a test and turns what it reports into a record. The engine's callbacks write
 * short texts, pictures and sound into m_record under m_mutex, and tests read copies of it or wait
 * for an event to appear. Since the callbacks come in their own time, a test first uses Hears,
 * StreamOf or Reach to get to a known point and then compares. Hears remembers its place, so
 * successive calls also check the order of events.
 */
#include "platform/engine-kit/tests/Participant.h"

#include <algorithm>

#include "platform/engine-kit/tests/TestFrame.h"
#include "tests/support/WaitFor.h"

namespace platform::engine_kit {
namespace {

// Drops the fraction, so 64 by 48 reads "64x48".
std::string Text(VireoSize size) {
  return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}
std::string Text(bool on) { return on ? " on" : " off"; }
std::string Text(const VireoStream& stream) { return stream.uid + (stream.isScreen ? " screen" : " camera"); }

}  // namespace

// Replaces camera, microphone and speakers by the test: one channel goes in, two come out.
Participant::Participant(const std::filesystem::path& folder, std::string uid, std::string appId)
    : m_uid(std::move(uid)), m_engine(std::move(appId), this, folder) {
  m_engine.setExternalVideoSource(true);
  m_engine.setExternalAudioSource(true, kSampleRate, 1, 2);
  m_engine.registerVideoFrameObserver(this);
  m_engine.registerAudioFrameObserver(this);
  m_engine.setAudioDeviceObserver(this);
}

// The result tells whether the join was accepted. That the channel was entered follows as an
// event.
int Participant::Join(const std::string& channel) {
  return m_engine.joinChannelByKey("", channel, "", m_uid, "");
}

// Returns a copy, so a test can look through it while callbacks go on writing.
Participant::Record Participant::Seen() {
  const std::scoped_lock lock(m_mutex);
  return m_record;
}

// Matches parts of a text: "added" finds "added ann camera" as well as "added bob screen". It
// neither waits nor moves the place that Hears has reached.
std::vector<std::string> Participant::Events(const std::string& text) {
  std::vector<std::string> events = Seen().events;
  std::erase_if(events, [&](const std::string& event) { return event.find(text) == std::string::npos; });
  return events;
}

// Waits for an event after the one found last. With "joined ann" and "added ann camera" recorded,
// hearing the second moves on past both, and asking for "joined ann" then waits for another join.
// A failed search leaves the place unchanged.
testing::AssertionResult Participant::Hears(const std::string& event) {
  const bool heard = support::WaitFor([&] {
    const std::scoped_lock lock(m_mutex);
    const auto& events = m_record.events;
    const auto found = std::find(events.begin() + static_cast<ptrdiff_t>(m_heard), events.end(), event);
    if (found != events.end()) m_heard = static_cast<size_t>(found - events.begin()) + 1;
    return found != events.end();
  });
  if (heard) return testing::AssertionSuccess();
  return testing::AssertionFailure() << m_uid << " heard only " << testing::PrintToString(Seen().events);
}

// Waits until such a stream has been added and returns the newest one. Removed streams stay in the
// record, so after a return the caller has to hear "added" first, or it may get the old stream.
VireoStream Participant::StreamOf(const std::string& uid, bool isScreen) {
  VireoStream last;
  EXPECT_TRUE(support::WaitFor([&] {
    for (const VireoStream& stream : Seen().streams) {
      // Goes on after a match, so that a later stream replaces an earlier one.
      if (stream.uid == uid && stream.isScreen == isScreen) last = stream;
    }
    return last.uid == uid;
  }));
  return last;
}

// Makes sure that what this participant sent before has been handled by the other. It switches
// local audio off and on, and waits until the other has heard of both. The switches take the same
// way as earlier messages and cannot overtake them. Local audio is on afterwards, whatever it was
// before.
void Participant::Reach(Participant& other) {
  // One step at a time, since a meeting may act on the last of several changes alone.
  for (const bool enabled : {false, true}) {
    // Set before the switch, or the news could arrive first and be recorded as an ordinary event.
    other.m_reachesExpected = 1;
    m_engine.enableLocalAudio(enabled);
    EXPECT_TRUE(support::WaitFor([&] { return other.m_reachesExpected == 0; }));
  }
}

void Participant::Note(const std::string& event) {
  {
    const std::scoped_lock lock(m_mutex);
    m_record.events.push_back(event);
  }
  // Called after the lock is released, so that it may block or look at the record. The event is
  // already in it by then.
  if (onEvent) onEvent(event);
}

bool Participant::NoteFrame(const std::string& source, const VireoVideoFrameData& frame) {
  const std::scoped_lock lock(m_mutex);
  // Copies the samples while the callback runs. The stored frame still has the sender's pointers,
  // which may no longer be valid later, so tests compare the samples and use the plain fields
  // alone.
  m_record.frames.push_back({source, frame, SamplesOf(frame)});
  return true;
}

void Participant::OnAudioDeviceRecordStop() { Note("recording stopped"); }
void Participant::didOccurWarning(int64_t code) { Note("warning " + std::to_string(code)); }
void Participant::didOccurError(int64_t code) { Note("error " + std::to_string(code)); }
void Participant::didLogReport(const std::string&, const std::string& content) { Note("log " + content); }
void Participant::didJoinChannel(const std::string& channel, const std::string& uid, int64_t) {
  Note("entered " + channel + " as " + uid);
}
void Participant::didRejoinChannel(const std::string& channel, const std::string& uid, int64_t) {
  Note("re-entered " + channel + " as " + uid);
}
void Participant::connectionDidInterrupted() { Note("interrupted"); }
void Participant::connectionDidLost() { Note("lost"); }
void Participant::didJoinedOfUid(const std::string& uid, int64_t) { Note("joined " + uid); }
void Participant::didOfflineOfUid(const std::string& uid, VireoUserOfflineReason reason) {
  // Any reason other than kQuit reads as "dropped".
  Note((reason == VireoUserOfflineReason::kQuit ? "quit " : "dropped ") + uid);
}
void Participant::didVideoMuted(bool muted, const std::string& uid) {
  Note(uid + " video mute" + Text(muted));
}
void Participant::didAudioMuted(bool muted, const std::string& uid) {
  Note(uid + " audio mute" + Text(muted));
}
void Participant::didVideoEnabled(bool enabled, const std::string& uid) {
  Note(uid + " video" + Text(enabled));
}
void Participant::didAudioEnabled(bool enabled, const std::string& uid) {
  Note(uid + " audio" + Text(enabled));
}
void Participant::didLocalVideoEnabled(bool enabled, const std::string& uid) {
  Note(uid + " local video" + Text(enabled));
}

void Participant::didLocalAudioEnabled(bool enabled, const std::string& uid) {
  // Counts the switches that Reach waits for instead of recording them, so that they do not turn
  // up among the events a test compares.
  if (m_reachesExpected > 0) {
    --m_reachesExpected;
  } else {
    Note(uid + " local audio" + Text(enabled));
  }
}

void Participant::didStreamAdded(const VireoStream& stream) {
  {
    // Stored before the event is noted: whoever hears "added" will find the stream with StreamOf.
    const std::scoped_lock lock(m_mutex);
    m_record.streams.push_back(stream);
  }
  Note("added " + Text(stream));
}

void Participant::didStreamRemoved(const VireoStream& stream) { Note("removed " + Text(stream)); }
void Participant::didStreamSubscribed(VireoSubscribeState state, const std::string&,
                                      const VireoSubscribeConfig& config) {
  // The texts after a success show what is now subscribed, not what has changed.
  Note(state == VireoSubscribeState::kSuccess
           ? "subscribed video" + Text(config.subVideo) + " audio" + Text(config.subAudio)
           : "no such stream");
}
void Participant::didStreamSizeChange(const std::string& uid, int32_t width, int32_t height,
                                      int32_t rotation) {
  Note("resized " + uid + " " + Text(VireoSize(width, height)) + " turned " + std::to_string(rotation));
}
void Participant::firstLocalVideoFrameWithSize(VireoSize size, int64_t) {
  Note("first camera " + Text(size));
}
void Participant::firstLocalScreenFrameWithSize(VireoSize size, int64_t) {
  Note("first screen " + Text(size));
}
void Participant::firstRemoteVideoFrameOfUid(const std::string& uid, VireoSize size, int64_t) {
  Note("first camera of " + uid + " " + Text(size));
}
void Participant::firstRemoteScreenFrameOfUid(const std::string& uid, VireoSize size, int64_t) {
  Note("first screen of " + uid + " " + Text(size));
}
void Participant::firstRemoteAudioFrameOfUid(const std::string& uid, int64_t) {
  Note("first sound of " + uid);
}

void Participant::reportRtcStats(const VireoStats& stats) {
  const std::scoped_lock lock(m_mutex);
  // Kept as numbers and without an event, so these reports do not disturb the lists of events.
  m_record.stats.push_back(stats);
}

void Participant::reportAudioVolumeIndicationOfSpeakers(const std::vector<VireoAudioVolumeInfo>& speakers,
                                                        int64_t) {
  const std::scoped_lock lock(m_mutex);
  // Replaces the previous report, so tests see the latest speakers alone.
  m_record.speakers = speakers;
}

bool Participant::OnVideoFrame(const VireoVideoFrameData& frame, const std::string& uid) {
  // The name is empty for one's own pictures, which gives " camera" with a leading space.
  return NoteFrame(uid + " camera", frame);
}
bool Participant::OnScreenFrame(const VireoVideoFrameData& frame, const std::string& uid) {
  return NoteFrame(uid + " screen", frame);
}

// Appends the sound of the different participants and streams in one row, without telling them
// apart.
bool Participant::OnAudioFrame(const VireoAudioFrameData& frame, const std::string&) {
  const auto* samples = static_cast<const int16_t*>(frame.buffer);
  const std::scoped_lock lock(m_mutex);
  // The frame counts samples for each channel: 3 samples in 2 channels are 6 values. Widening
  // first keeps the product from overflowing an int.
  m_record.sound.insert(m_record.sound.end(), samples, samples + ptrdiff_t{frame.samples} * frame.channels);
  return true;
}

}  // namespace platform::engine_kit
