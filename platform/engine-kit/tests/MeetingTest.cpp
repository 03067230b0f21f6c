// Who is in a channel, and what they say that they publish.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>

#include <list>
#include <thread>

#include "platform/engine-kit/tests/Participant.h"
#include "platform/engine-kit/tests/TestFrame.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace platform::engine_kit {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MeetingTest : public testing::Test {
 protected:
  // Waits on both sides, because a join returns before the two have found each other.
  void Meet() {
    ASSERT_EQ(ann.Join(), kVireoOk);
    ASSERT_EQ(bob.Join(), kVireoOk);
    ASSERT_TRUE(ann.Hears("added bob camera"));
    ASSERT_TRUE(bob.Hears("added ann camera"));
  }

  // Outlives both participants, as members are destroyed in reverse order.
  support::TempDir folder;
  Participant ann{folder.Path(), "ann"};
  Participant bob{folder.Path(), "bob"};
};

TEST_F(MeetingTest, ReportsAStayFromJoinToLeave) {
  Meet();
  ann->publishScreen(true);
  uint32_t users = 0;
  EXPECT_EQ(ann->leaveChannel([&](const VireoStats& stats) { users = stats.users; }), kVireoOk);

  ASSERT_TRUE(bob.Hears("quit ann"));
  // The filter keeps events that contain "ann" anywhere. A leave takes the streams away first and
  // reports the quit last, so nobody is left with a stream of someone who is gone.
  EXPECT_THAT(bob.Events("ann"), ElementsAre("joined ann", "added ann camera", "added ann screen",
                                             "removed ann camera", "removed ann screen", "quit ann"));
  // Ann counts herself among the users.
  EXPECT_EQ(users, 2u);
  EXPECT_EQ(ann.Seen().events.front(), "entered room as ann");
  // She also hears of her own streams being added, but her leave brings her no further event.
  EXPECT_EQ(ann.Seen().events.back(), "added ann screen");
  EXPECT_EQ(ann.StreamOf("ann", true), bob.StreamOf("ann", true));

  bob->leaveChannel({});
  // With the last participant gone, nothing of the channel may remain in the folder.
  EXPECT_THAT(support::ListFolder(folder.Path()), IsEmpty());
}

TEST_F(MeetingTest, KeepsAppsAndChannelsApartWhateverTheirNames) {
  // 253 characters that would lead out of the folder if they were used as a path.
  const std::string channel = "../" + std::string(250, '/');
  Participant otherApp(folder.Path(), "eve", "other");
  Participant sameRoom(folder.Path(), "../\\/");
  ASSERT_EQ(otherApp.Join(channel), kVireoOk);
  ASSERT_EQ(bob.Join("elsewhere"), kVireoOk);
  ASSERT_EQ(ann.Join(channel), kVireoOk);
  ASSERT_EQ(sameRoom.Join(channel), kVireoOk);

  // Ann shares the channel's name with eve, who is in another app, and the app with Bob, who is in
  // another channel. Neither may show up among those she meets.
  ASSERT_TRUE(sameRoom.Hears("joined ann"));
  sameRoom.Reach(ann);
  EXPECT_THAT(ann.Events("joined"), ElementsAre("joined ../\\/"));
  // One entry for each of the four who joined: none of the names has created a folder or ended up
  // elsewhere.
  EXPECT_EQ(support::ListFolder(folder.Path()).size(), 4u);
}

TEST_F(MeetingTest, RefusesJoinsThatCannotBe) {
  EXPECT_EQ(ann.Join(""), kVireoInvalidArgument);
  EXPECT_EQ(ann.Join(std::string(256, 'x')), kVireoInvalidArgument);
  // A control character, and a byte that cannot occur in UTF-8.
  for (const char* uid : {"ann\n", "\xff"}) {
    EXPECT_EQ(Participant(folder.Path(), uid).Join(), kVireoInvalidArgument) << uid;
  }
  Meet();
  EXPECT_EQ(ann.Join("another"), kVireoWrongState);

  Participant twin(folder.Path(), "ann");
  EXPECT_EQ(twin.Join(), kVireoUidInUse);
  EXPECT_TRUE(twin.Hears("error -5"));
  // By now Bob has handled what came before, so a second "joined ann" caused by the twin would be
  // in his record.
  ann.Reach(bob);
  EXPECT_THAT(bob.Events("joined"), ElementsAre("joined ann"));

  ann->leaveChannel({});
  // Leaving frees the name at once.
  EXPECT_EQ(twin.Join(), kVireoOk);
}

TEST_F(MeetingTest, AJoinWaitsForItsTurnWithoutHoldingUpTheEngineAndMayBeLeftMeanwhile) {
  // Newcomers take turns by locking the folder. A lock from flock belongs to the opened
  // description, so this one holds back engines in the same process too.
  const UniqueFd turn(open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(flock(turn.Get(), LOCK_EX), 0);  // as another newcomer that takes its time

  // Success means here that the join was accepted. Entering is reported later by an event.
  ASSERT_EQ(ann.Join(), kVireoOk);
  EXPECT_EQ(ann->muteLocalVideoStream(true), kVireoOk);
  // A join that is waiting counts as under way, so connecting is refused.
  EXPECT_EQ(ann->connect(), kVireoWrongState);
  ann->leaveChannel({});
  ASSERT_EQ(bob.Join(), kVireoOk);
  flock(turn.Get(), LOCK_UN);
  ASSERT_TRUE(bob.Hears("entered room as bob"));
  bob->leaveChannel({});
  // Ann left before her turn came, and so she must not have entered even for a moment.
  EXPECT_THAT(ann.Seen().events, IsEmpty());

  ASSERT_EQ(flock(turn.Get(), LOCK_EX), 0);
  ASSERT_EQ(ann.Join(), kVireoOk);
  ASSERT_EQ(bob.Join(), kVireoOk);
  flock(turn.Get(), LOCK_UN);
  EXPECT_TRUE(ann.Hears("entered room as ann"));
  EXPECT_TRUE(bob.Hears("entered room as bob"));
  // Which of the two gets the first turn is open, so a report from either side will do.
  EXPECT_TRUE(ann.Hears("joined bob") || bob.Hears("joined ann"));
}

TEST_F(MeetingTest, EverybodyMeetsEverybodyOnceWhenAllJoinTogether) {
  // A list, since its elements stay where they are: each engine holds a pointer to its
  // participant.
  std::list<Participant> crowd;
  for (int i = 0; i < 12; ++i) crowd.emplace_back(folder.Path(), "user" + std::to_string(i));
  {
    // The threads are joined at the end of this block, so each Join has returned before the checks
    // begin.
    std::vector<std::jthread> joiners;
    for (Participant& one : crowd) joiners.emplace_back([&one] { EXPECT_EQ(one.Join(), kVireoOk); });
  }
  for (Participant& one : crowd) {
    // Each hears of 12 cameras, its own and those of the 11 others.
    ASSERT_TRUE(support::WaitFor([&] { return one.Events("added").size() >= crowd.size(); }));
    // Exactly 11: two who meet while both are joining must not report each other twice.
    EXPECT_EQ(one.Events("joined").size(), crowd.size() - 1);
    EXPECT_THAT(one.Events("dropped"), IsEmpty());
  }
}

TEST_F(MeetingTest, AQuickReturnNeverOvertakesTheLeaveBeforeIt) {
  std::atomic<bool> busy = false;
  // Holds up Bob's callbacks while `busy` is true. It is false during Meet, which passes
  // unhindered.
  bob.onEvent = [&](const std::string&) { busy.wait(true); };
  Meet();
  const std::string firstStream = bob.StreamOf("ann").streamId;

  busy = true;
  // Fills the queue to Bob, so that the leave and the return come up behind a backlog.
  for (int i = 0; i < 20; ++i) ann->muteLocalAudioStream(i % 2 == 0);
  ann->leaveChannel({});
  ann.Join();
  busy = false;
  // Setting the value alone does not wake a thread that waits on an atomic.
  busy.notify_all();

  // Hears goes on from the last event it found, so these three lines also check the order.
  ASSERT_TRUE(bob.Hears("quit ann"));
  ASSERT_TRUE(bob.Hears("joined ann"));
  ASSERT_TRUE(bob.Hears("added ann camera"));
  EXPECT_NE(bob.StreamOf("ann").streamId, firstStream);
  bob->leaveChannel({});  // while `busy` still exists
}

TEST_F(MeetingTest, DisconnectCutsOffAndConnectComesBack) {
  EXPECT_EQ(ann->disconnect(), kVireoWrongState);
  Meet();
  ann->publishScreen(false);

  ASSERT_EQ(ann->disconnect(), kVireoOk);
  // A cut connection is reported as "dropped", in contrast to the "quit" of a leave.
  EXPECT_TRUE(ann.Hears("dropped bob"));
  EXPECT_TRUE(ann.Hears("interrupted"));
  ASSERT_TRUE(bob.Hears("dropped ann"));
  {
    // Takes Ann's name while she is away, so her return is refused. The end of the block destroys
    // the twin and frees the name.
    Participant twin(folder.Path(), "ann");
    ASSERT_EQ(twin.Join(), kVireoOk);
    EXPECT_EQ(ann->connect(), kVireoUidInUse);
    EXPECT_TRUE(ann.Hears("lost"));
  }

  // A refused return does not end the stay: connecting may be tried again.
  ASSERT_EQ(ann->connect(), kVireoOk);
  EXPECT_TRUE(ann.Hears("re-entered room as ann"));
  EXPECT_TRUE(ann.Hears("added bob camera"));
  // The screen is still published after the return. The twin had none, so this event can come only
  // from Ann.
  EXPECT_TRUE(bob.Hears("added ann screen"));
}

TEST_F(MeetingTest, TellsTheOthersOfEverySwitchEvenOneSetBeforeTheyCame) {
  ann->muteLocalVideoStream(true);
  Meet();
  EXPECT_THAT(bob.Events("mute"), ElementsAre("ann video mute on"));

  const std::pair<std::function<int()>, const char*> steps[] = {
      {[&] { return ann->muteLocalVideoStream(false); }, "ann video mute off"},
      {[&] { return ann->muteLocalAudioStream(true); }, "ann audio mute on"},
      {[&] { return ann->enableLocalVideo(false); }, "ann local video off"},
      {[&] { return ann->enableLocalAudio(false); }, "ann local audio off"},
      {[&] { return ann->disableVideo(); }, "ann video off"},
      {[&] { return ann->disableAudio(); }, "ann audio off"},
      {[&] { return ann->enableVideo(); }, "ann video on"},
      {[&] { return ann->enableAudio(); }, "ann audio on"},
  };
  // Nothing here calls Reach, which would swallow the event about local audio instead of recording
  // it.
  for (const auto& [step, event] : steps) {
    EXPECT_EQ(step(), kVireoOk);
    EXPECT_TRUE(bob.Hears(event));
  }
}

TEST_F(MeetingTest, AStreamOutlivesALostTrackAndIsRenewedForAGainedOne) {
  ann->enableLocalVideo(false);
  Meet();
  const VireoStream voice = bob.StreamOf("ann");
  EXPECT_TRUE(voice.hasAudio && !voice.hasVideo && voice.streamProfiles.empty());

  // A stream cannot gain a track while it exists, so it is removed and added again.
  ann->enableLocalVideo(true);
  ASSERT_TRUE(bob.Hears("removed ann camera"));
  ASSERT_TRUE(bob.Hears("added ann camera"));
  EXPECT_TRUE(bob.StreamOf("ann").hasVideo);

  ann->enableLocalVideo(false);
  // Video is off already. Switching audio off as well leaves the stream without a track, which
  // removes it.
  ann.Reach(bob);  // which takes the last track away for a moment
  EXPECT_TRUE(bob.Hears("ann local video off"));
  EXPECT_TRUE(bob.Hears("removed ann camera"));
  // One for the renewal and one for the last track. Losing the video alone removed nothing.
  EXPECT_EQ(bob.Events("removed").size(), 2u);
}

TEST_F(MeetingTest, TheAudiencePublishesNothing) {
  Meet();
  ann->publishScreen(false);
  EXPECT_EQ(ann->setClientRole(VireoClientRole{7}, ""), kVireoInvalidArgument);

  ASSERT_EQ(ann->setClientRole(VireoClientRole::kAudience, ""), kVireoOk);
  EXPECT_TRUE(bob.Hears("removed ann camera"));
  EXPECT_TRUE(bob.Hears("removed ann screen"));
  EXPECT_EQ(ann->publishScreen(false), kVireoWrongState);

  ASSERT_EQ(ann->setClientRole(VireoClientRole::kBroadcaster, ""), kVireoOk);
  EXPECT_TRUE(bob.Hears("added ann camera"));
}

TEST_F(MeetingTest, ACallbackMayLeaveAndIsThenTheLast) {
  // Leaves from within the callback, on the engine's own thread. The report of a first picture
  // comes ahead of the picture itself, which must then no longer be delivered.
  bob.onEvent = [&](const std::string& event) {
    if (event.starts_with("first screen of")) bob->leaveChannel({});
  };
  Meet();
  ann->publishScreen(false);
  ASSERT_TRUE(bob.Hears("added ann screen"));
  // Ann has to know that Bob wants the screen, or the picture would not be sent and no callback
  // would run.
  bob.Reach(ann);
  ann->pushScreenFrame(TestFrame(16, 16).data);

  ASSERT_TRUE(ann.Hears("quit bob"));
  bob->stopPreview();  // waits for whatever else that step had to say
  EXPECT_THAT(bob.Seen().frames, IsEmpty());
}

}  // namespace
}  // namespace platform::engine_kit
