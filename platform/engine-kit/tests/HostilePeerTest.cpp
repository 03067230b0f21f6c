/*
 * Puts a real participant, ann, in a meeting with peers that break the protocol, offer unusable
 * memory, flood, or hold on to connections and pictures, and checks that she limits each of them
 * without harm to the others. Raw peers send packets into the folder where she listens, and the
 * tests read her events, log lines and frames. Those come later than the packets that cause them,
 * so most checks wait for an event first. Some tests change the descriptor limit, which belongs to
 * the whole process and not to the fixture.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <list>
#include <optional>
#include <thread>

#include "platform/engine-kit/tests/Participant.h"
#include "platform/engine-kit/tests/RawPeer.h"
#include "platform/engine-kit/tests/TestFrame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace platform::engine_kit {
namespace {

using Packet = std::vector<std::byte>;

class HostilePeerTest : public testing::Test {
 protected:
  // Ann is in the meeting before any test body runs, so a peer created there finds her listening
  // in the folder.
  void SetUp() override { ASSERT_EQ(ann.Join(), kVireoOk); }

  support::TempDir folder;
  Participant ann{folder.Path(), "ann"};
};

TEST_F(HostilePeerTest, IsDroppedForAnyBreachOfTheProtocol) {
  const Packet hello = Encode(RawPeer::Self());
  // Each case is what one peer says and the log line it must cause. Until a hello is accepted the
  // log speaks of a caller, afterwards of eve. The two unfit hellos name another channel and ann's
  // own uid.
  const std::pair<std::vector<Packet>, const char*> cases[] = {
      {{Packet{std::byte{99}}}, "a caller for a malformed message"},
      {{Encode(Presence{})}, "a caller for a message out of turn"},
      {{Encode(Hello{.appId = "app", .channel = "other", .uid = "eve"})},
       "a caller for a hello that does not belong here"},
      {{Encode(Hello{.appId = "app", .channel = "room", .uid = "ann"})},
       "a caller for a hello that does not belong here"},
      {{hello, hello}, "eve for a message out of turn"},
      {{hello, Packet(2 * kMaxMessageBytes)}, "eve for a malformed message"},
  };
  for (const auto& [packets, complaint] : cases) {
    // A new connection for each case, since the breach before it cost the peer its own.
    RawPeer eve(folder.Path());
    for (const Packet& packet : packets) eve.Say(packet);
    EXPECT_TRUE(ann.Hears(std::string("log dropped ") + complaint));
  }
  EXPECT_TRUE(ann.Hears("dropped eve"));
}

TEST_F(HostilePeerTest, WritesOnlyAFewLinesOfEachKindThatPeersCause) {
  using Clock = std::chrono::steady_clock;
  constexpr int kCalls = 50;
  const auto start = Clock::now();
  for (int i = 0; i < kCalls; ++i) {
    RawPeer eve(folder.Path());
    // The newline makes the uid other than plain text, so all 50 calls cause the same kind of
    // line.
    eve.Greet("eve\n");
    eve.HangUp();
  }
  const std::chrono::duration<double> took = Clock::now() - start;
  RawPeer stranger(folder.Path());
  // A line of another kind must still be written, even though the first kind has used up its
  // allowance.
  stranger.Say(Hello{.appId = "app", .channel = "other", .uid = "eve"});
  EXPECT_TRUE(ann.Hears("log dropped a caller for a hello that does not belong here"));

  // A period that has begun counts in full, hence the 1. With 8 lines at once and calls that take
  // half a period, the bound is 1.5 times 8, or 12.
  const double periods = 1 + took / LineThrottle::kPeriod;
  EXPECT_LE(static_cast<double>(ann.Events("which is not plain text").size()),
            LineThrottle::kWrittenAtOnce * periods);
}

TEST_F(HostilePeerTest, TakesTheUidOfAParticipantOnlyOnceTheirConnectionHasClosed) {
  std::optional<RawPeer> bob(folder.Path());
  bob->Greet("bob");
  ASSERT_TRUE(ann.Hears("joined bob"));

  RawPeer eve(folder.Path());
  eve.Greet("bob");
  EXPECT_TRUE(ann.Hears("log dropped a caller for a hello as \"bob\", who is still here"));
  // The later claimant is turned away and the earlier bob stays: there is no second join, and no
  // line that drops him by name.
  EXPECT_THAT(ann.Events("bob"), testing::ElementsAre("joined bob", testing::HasSubstr("still here")));

  // One who comes back before the end of the earlier connection is seen takes its place.
  bob.reset();
  RawPeer back(folder.Path());
  back.Greet("bob");
  EXPECT_TRUE(ann.Hears("dropped bob"));
  EXPECT_TRUE(ann.Hears("joined bob"));
}

TEST_F(HostilePeerTest, RefusesAUidThatIsNotPlainTextAndShowsItEscaped) {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte inside the string, where a plain literal would end at it.
  // Bytes that are not valid UTF-8 are shown one by one, while a control character that is validly
  // encoded, such as U+009B, is shown by its code point.
  const std::pair<std::string, const char*> cases[] = {
      {"bob\n[info] ann left", "bob\\x0A[info] ann left"},
      {"b\0b"s, "b\\x00b"},
      {"\xff", "\\xFF"},
      {"\xfe", "\\xFE"},
      {"bø\u009b", "bø\\u009B"},
  };
  for (const auto& [uid, shown] : cases) {
    RawPeer eve(folder.Path());
    eve.Greet(uid);
    EXPECT_TRUE(ann.Hears("log dropped a caller for a hello as \""s + shown + "\", which is not plain text"));
  }
  RawPeer bob(folder.Path());
  // Plain text is not limited to ASCII: a two-byte letter and a character of four bytes in UTF-8
  // are both accepted.
  bob.Greet("bø 𝄞");
  EXPECT_TRUE(ann.Hears("joined bø 𝄞"));
  EXPECT_THAT(ann.Events("joined"), testing::ElementsAre("joined bø 𝄞"));
}

TEST_F(HostilePeerTest, OnlyMemoryThatHoldsTheFrameForGoodIsRead) {
  const size_t bytes = Picture::BytesFor(256, 256);
  const auto sound = FrameBuffer::Create(bytes);
  const auto tooSmall = FrameBuffer::Create(bytes - 1);
  // Large enough, but not sealed against shrinking. Its owner could truncate it after the size was
  // checked, and reading a mapping past the new end raises SIGBUS.
  const UniqueFd shrinkable(memfd_create("shrinkable", MFD_CLOEXEC));
  ASSERT_EQ(ftruncate(shrinkable.Get(), static_cast<off_t>(bytes)), 0);

  RawPeer eve(folder.Path());
  eve.Say(RawPeer::Self());
  Presence sharing;
  sharing.streams.screen = StreamOffer{.hasVideo = true};
  eve.Say(sharing);
  const VideoFrame frame{.kind = StreamKind::kScreen, .buffer = 1, .width = 256, .height = 256};
  // In turn: no descriptor, one that is not shared memory, one that could still shrink, and one a
  // byte short. Each is refused without ending the connection, since eve goes on to send the next.
  for (const int descriptor : {-1, STDIN_FILENO, shrinkable.Get(), tooSmall->Descriptor()}) {
    eve.Say(frame, descriptor);
    EXPECT_TRUE(ann.Hears("log cannot read a frame from eve"));
  }
  // This frame is shown, although buffer 1 was refused four times before. The next claims a larger
  // picture than the memory holds, and the last belongs to a camera that eve never announced, so
  // the count stays at one.
  eve.Say(frame, sound->Descriptor());
  eve.Say(VideoFrame{.kind = StreamKind::kScreen, .buffer = 1, .width = 512, .height = 512},
          sound->Descriptor());
  eve.Say(VideoFrame{.kind = StreamKind::kCamera, .buffer = 1, .width = 2, .height = 2}, sound->Descriptor());
  // The count below is read without waiting, so it relies on ann having dealt with eve's frames by
  // the time this returns.
  eve.HangUp();
  EXPECT_EQ(ann.Seen().frames.size(), 1u);
}

TEST_F(HostilePeerTest, FramesBeyondTwiceTheirStreamsRateAreLeftOut) {
  using Clock = std::chrono::steady_clock;
  constexpr int64_t kRate = 10;
  const auto buffer = FrameBuffer::Create(Picture::BytesFor(64, 64));
  RawPeer eve(folder.Path());
  eve.Greet("eve");
  Presence camera;
  camera.streams.camera =
      StreamOffer{.hasVideo = true, .profiles = {{.width = 64, .height = 64, .frameRate = kRate}}};
  eve.Say(camera);
  ASSERT_TRUE(ann.Hears("added eve camera"));

  const auto start = Clock::now();
  const VideoFrame frame{.kind = StreamKind::kCamera, .buffer = 1, .width = 64, .height = 64};
  // Sent without a pause, so far more arrive than the announced 10 a second.
  for (int i = 0; i < 500; ++i) eve.Say(frame, buffer->Descriptor());
  eve.HangUp();
  const std::chrono::duration<double> took = Clock::now() - start;
  const auto shown = static_cast<double>(ann.Seen().frames.size());
  EXPECT_GT(shown, 0);
  // One second's worth may come at once, and the rest at twice the rate: a run of half a second
  // allows 2 * 10 * 1.5, or 30, of the 500. The check above keeps a meeting that shows nothing
  // from passing.
  EXPECT_LE(shown, 2 * kRate * (1 + took.count()));
  EXPECT_FALSE(ann.Events("beyond twice their stream's rate").empty());
}

TEST_F(HostilePeerTest, MemoryBeyondWhatTheStreamsProfileNeedsIsNeverMapped) {
  // Setting the size of a memfd takes up no pages, so even the largest picture costs next to
  // nothing here. The seal is in place, which leaves the size as the ground for refusal. EXPECT is
  // used because ASSERT cannot return from a function that has a result.
  const auto sealed = [](size_t size) {
    UniqueFd fd(memfd_create("sparse", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    EXPECT_EQ(ftruncate(fd.Get(), static_cast<off_t>(size)), 0);
    EXPECT_EQ(fcntl(fd.Get(), F_ADD_SEALS, F_SEAL_SHRINK), 0);
    return fd;
  };
  const UniqueFd fits = sealed(Picture::BytesFor(64, 64));
  const UniqueFd huge = sealed(Picture::BytesFor(kMaxPictureSide, kMaxPictureSide));
  RawPeer eve(folder.Path());
  eve.Greet("eve");
  Presence camera;
  camera.streams.camera =
      StreamOffer{.hasVideo = true, .profiles = {{.width = 64, .height = 64, .frameRate = 30}}};
  eve.Say(camera);
  ASSERT_TRUE(ann.Hears("added eve camera"));

  const VideoFrame small{.kind = StreamKind::kCamera, .buffer = 1, .width = 64, .height = 64};
  VideoFrame large = small;
  large.buffer = 2;
  large.width = large.height = kMaxPictureSide;
  // First a small picture in huge memory, then one as large as its memory but beyond the announced
  // 64x64. After both refusals a frame that fits is still shown, under the buffer number refused
  // first.
  eve.Say(small, huge.Get());
  EXPECT_TRUE(ann.Hears("log cannot read a frame from eve"));
  eve.Say(large, huge.Get());
  EXPECT_TRUE(ann.Hears("log cannot read a frame from eve"));
  eve.Say(small, fits.Get());
  eve.HangUp();
  EXPECT_EQ(ann.Seen().frames.size(), 1u);
  // What was set aside for eve's buffers is given back when her connection ends.
  EXPECT_EQ(FrameMemory().Reserved(), 0u) << "once the peer has gone";
}

TEST_F(HostilePeerTest, ASubscriberWhoKeepsItsPicturesGetsNoMoreThanItsShare) {
  ASSERT_EQ(ann->publishScreen(false), kVireoOk);
  Participant bob(folder.Path(), "bob");
  // Bob asks for no pictures, so he takes no share from the hoarders.
  bob->enableAutoSubscribe(false);
  ASSERT_EQ(bob.Join(), kVireoOk);
  ASSERT_TRUE(ann.Hears("joined bob"));

  // Enough of them that their share is one picture each.
  constexpr size_t kHoarders = Publisher::kLentPictures / 2 + 1;
  // Dividing a number by one more than its half leaves 1: with 8 pictures to lend there would be 5
  // hoarders, and 8 / 5 is 1.
  std::list<RawPeer> hoarders;
  Presence muted;
  muted.flags.audioMuted = true;
  for (size_t i = 0; i < kHoarders; ++i) {
    RawPeer& hoarder = hoarders.emplace_back(folder.Path());
    const std::string uid = "hoarder " + std::to_string(i);
    hoarder.Greet(uid);
    std::optional<StreamOffer> screen;
    // Other messages, and announcements made without a screen, are passed over until the offer
    // arrives, because the demand has to quote its serial.
    while (!screen) {
      const std::optional message = hoarder.Hear();
      ASSERT_TRUE(message);
      if (const auto* presence = std::get_if<Presence>(&*message)) screen = presence->streams.screen;
    }
    hoarder.Say(Demand{.kind = StreamKind::kScreen, .serial = screen->serial, .video = true});
    // Packets of one connection arrive in order, so once ann reports this mute she has already
    // read the demand sent before it, and pushing can begin.
    hoarder.Say(muted);
    ASSERT_TRUE(ann.Hears(uid + " audio mute on"));
  }

  // Twice as many frames as there can be loans, so a hoarder without a limit would collect more
  // than one.
  for (int i = 0; i < 2 * static_cast<int>(Publisher::kMaxLoans); ++i) {
    ASSERT_EQ(ann->pushScreenFrame(TestFrame(16, 16).data), kVireoOk);
    ann.Reach(bob);
  }
  for (RawPeer& hoarder : hoarders) {
    size_t lent = 0;
    // A wait of 0 takes what has already arrived and stops at the first gap. The hoarders give
    // nothing back, so a second frame would mean a second picture lent.
    while (const std::optional message = hoarder.Hear(std::chrono::milliseconds(0))) {
      lent += std::holds_alternative<VideoFrame>(*message);
    }
    EXPECT_EQ(lent, 1u);
  }
}

TEST_F(HostilePeerTest, CallersWhoNeverSayHelloAreDroppedInTimeAndBeyondTheirNumber) {
  // Few enough for the throttle, which writes 8 lines of a kind at once, to let each one through
  // and so be counted exactly.
  constexpr size_t kBeyond = 5;
  std::vector<RawPeer> silent;
  silent.reserve(Meeting::kMaxCallersWithoutHello + kBeyond);
  // The capacity reserved above serves as the number of callers, five more than may wait without a
  // hello.
  for (size_t i = 0; i < silent.capacity(); ++i) silent.emplace_back(folder.Path());
  ASSERT_TRUE(support::WaitFor([&] {
    return ann.Events("log dropped a caller for too many callers without a hello").size() == kBeyond;
  }));

  // A participant who calls meanwhile is met, and hears what is said.
  Participant bob(folder.Path(), "bob");
  // Joins while the places for silent callers are taken, so this shows that they do not shut out a
  // participant.
  ASSERT_EQ(bob.Join(), kVireoOk);
  ASSERT_TRUE(ann.Hears("joined bob"));
  bob.Reach(ann);
  const std::vector<int16_t> voice(480, 1000);
  ASSERT_EQ(ann->pushExternalAudioFrame(reinterpret_cast<const int8_t*>(voice.data()), 480), kVireoOk);
  ann.Reach(bob);
  EXPECT_FALSE(bob.Seen().sound.empty());

  // Until its hello is read, the participant too counts among the silent, and may push out one more.
  EXPECT_TRUE(support::WaitFor([&] { return std::ranges::all_of(silent, &RawPeer::IsHungUp); }));
  // Those who were not pushed out by number go by time. One line is enough, since the throttle
  // leaves out most of so many alike.
  EXPECT_FALSE(ann.Events("log dropped a caller for no hello in time").empty());
  EXPECT_THAT(ann.Events("dropped bob"), testing::IsEmpty());
}

TEST_F(HostilePeerTest, AnnouncementsBeyondTheirRateGiveWayToTheNewestAndAFloodIsDropped) {
  const auto muted = [](bool on) {
    Presence presence;
    presence.flags.videoMuted = on;
    return presence;
  };
  RawPeer eve(folder.Path());
  eve.Greet("eve");
  // Twice the burst, so that some announcements come when it is used up.
  constexpr int kMany = 2 * Meeting::kAnnouncementBurst;
  for (int i = 0; i <= kMany; ++i) eve.Say(muted(i % 2 == 0));  // the last one mutes
  ASSERT_TRUE(support::WaitFor([&] {
    const auto mutes = ann.Events("eve video mute");
    return !mutes.empty() && mutes.back() == "eve video mute on";
  }));
  // Fewer events than announcements means that states in between were skipped, and going this far
  // beyond the rate does not yet cost eve her connection.
  EXPECT_LT(ann.Events("eve video mute").size(), kMany);
  EXPECT_THAT(ann.Events("dropped"), testing::IsEmpty());

  // Begins with an unmute, since the loop before ended with a mute, so that each announcement is
  // again a change.
  for (int i = 0; i < 2 * Meeting::kMaxAnnouncementBurst; ++i) eve.Say(muted(i % 2 == 1));
  EXPECT_TRUE(ann.Hears("log dropped eve for announcing faster than 1024 times a second"));
}

TEST_F(HostilePeerTest, PeersWhoAnnounceWithoutPauseDelayNobodyElse) {
  using Clock = std::chrono::steady_clock;
  Participant bob(folder.Path(), "bob");
  ASSERT_EQ(bob.Join(), kVireoOk);
  ASSERT_TRUE(ann.Hears("joined bob"));

  // Each sends a burst that a stalled peer could send too, and then floods under the rate at which a peer
  // is dropped, all of one state.
  Presence same;
  same.flags.audioMuted = true;
  std::list<RawPeer> flooders;
  for (const std::string uid : {"eve", "mallory", "trent", "oscar"}) {
    RawPeer& flooder = flooders.emplace_back(folder.Path());
    flooder.Greet(uid);
    // The first 1024 carry the default state and the last 76 the muted one, so hearing the mute
    // shows that ann has read past the first 1024.
    for (int i = 0; i < 1100; ++i) flooder.Say(i < 1024 ? Presence{} : same);
    ASSERT_TRUE(ann.Hears(uid + " audio mute on"));
  }
  std::atomic<bool> heard = false;
  std::atomic<bool> flooding = true;
  std::atomic<int> rounds = 0;
  std::thread flood([&] {
    const Packet packet = Encode(same);
    // Ends when bob's mute is heard, or after 10 seconds, so the join below returns even if it
    // never is.
    for (auto next = Clock::now(), end = next + std::chrono::seconds(10); !heard && next < end; ++rounds) {
      for (RawPeer& flooder : flooders) flooder.Say(packet);
      // One packet from each flooder every 1.2 ms is about 833 a second, under the 1024 at which a
      // peer is dropped. The 2000 rounds awaited below take about 2.4 seconds.
      next += std::chrono::microseconds(1200);
      std::this_thread::sleep_until(next);
    }
    flooding = false;
  });
  // Once whatever the meeting had saved up has been spent.
  EXPECT_TRUE(support::WaitFor([&] { return rounds > 2000; }));
  const auto muted = Clock::now();
  bob->muteLocalVideoStream(true);
  const bool arrived = support::WaitFor([&] { return !ann.Events("bob video mute on").empty(); });
  // Read as soon as the mute has arrived: if the flood had ended by then, the delay would say
  // nothing about its effect.
  const bool whileFlooding = flooding;
  const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - muted);
  heard = true;
  flood.join();
  RecordProperty("muteDelayMs", std::to_string(delay.count()));
  EXPECT_TRUE(arrived && whileFlooding);
  EXPECT_LT(delay, std::chrono::seconds(1));
  EXPECT_THAT(ann.Events("dropped"), testing::IsEmpty());
}

TEST_F(HostilePeerTest, RefusesParticipantsAndCallersBeyondTheirNumbers) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  limit.rlim_cur = limit.rlim_max;  // for both ends of every connection
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);

  std::list<RawPeer> guests;
  for (size_t i = 0; i < Meeting::kMaxParticipants; ++i) {
    guests.emplace_back(folder.Path()).Greet("guest " + std::to_string(i));
  }
  ASSERT_TRUE(
      support::WaitFor([&] { return ann.Events("joined guest").size() == Meeting::kMaxParticipants; }));
  guests.emplace_back(folder.Path()).Greet("one too many");
  EXPECT_TRUE(ann.Hears("log refused 1 hellos beyond 256 participants"));

  // 320 connections are 256 participants and 64 callers without a hello. The loop includes its
  // upper end and opens 65, so the last one is refused, and nobody already there is dropped to
  // make room.
  for (size_t i = 0; i <= Meeting::kMaxCallersWithoutHello; ++i) guests.emplace_back(folder.Path());
  EXPECT_TRUE(ann.Hears("log refused 1 callers beyond 320 connections"));
  EXPECT_THAT(ann.Events("dropped"), testing::IsEmpty());
}

/// The size of the process's table of descriptors, which grows to hold the highest one ever open and never
/// shrinks.
size_t DescriptorTableSize() {
  const std::string status = support::ReadFile("/proc/self/status");
  // Skips the seven characters of the label; stoul passes over the blanks and stops after the
  // digits.
  return std::stoul(status.substr(status.find("FDSize:") + 7));
}

// The listing is itself open while it is counted, so the result is one higher than what the rest
// of the process holds.
size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(HostilePeerTest, CallersNeverTakeTheDescriptorsKeptInReserve) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  const size_t table = DescriptorTableSize();
  constexpr size_t kReserve = Meeting::kReservedDescriptors;
  // Limits that leave to callers only descriptors that the table already has room for; one of them is below
  // the reserve itself.
  for (const size_t limit : {table - 8 + kReserve, kReserve - 56}) {
    const support::TempDir runtime;
    const std::filesystem::path place = runtime / "halvoran-meetings";
    Participant host(place, "host");
    // The host is held up by a participant's arrival, while the callers queue.
    std::promise<void> release;
    // A shared_future can be copied along with the lambda, which a plain future cannot.
    host.onEvent = [waiting = release.get_future().share()](const std::string& event) {
      if (event == "joined eve") waiting.wait();
    };
    ASSERT_EQ(host.Join(), kVireoOk);
    rlimit low = before;
    low.rlim_cur = limit;
    // Lowered after the host has joined. Descriptors already open stay open; the limit applies to
    // new ones.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

    RawPeer eve(place);
    eve.Greet("eve");
    // In a process of their own, whose descriptors are not ours.
    support::ChildProcess callers(
        {"prlimit", "--nofile=4096", "env", "XDG_RUNTIME_DIR=" + runtime.Path().string(),
         support::BinDir() / "kit-raw-peer", "app", "room", "caller", "callers", "600"});
    // The child reports once its 600 calls are made, and the host is still held up, so the
    // baseline is taken before it works through them.
    ASSERT_EQ(callers.ReadLine(), "600 guests");
    const size_t baseline = OpenDescriptors();
    std::atomic<size_t> peak = 0;
    std::jthread count([&](const std::stop_token& stop) {
      while (!stop.stop_requested()) peak = std::max(peak.load(), OpenDescriptors());
    });
    release.set_value();
    EXPECT_TRUE(support::WaitFor([&] {
      return !host.Events("descriptors in use and 256 kept in reserve").empty();
    })) << limit;
    // Waits until the last caller has been turned away, or the child's output ends, so that the
    // peak covers the whole rush.
    for (std::optional<std::string> line; (line = callers.ReadLine()) && *line != "0 guests stayed";) {
    }
    count.request_stop();
    count.join();

    // Beyond those that the meeting may keep: the caller being judged, the count's own, and a few that other
    // threads hold for a moment.
    const size_t bound = std::max(baseline, limit - std::min(limit, kReserve)) + 4;
    RecordProperty("peak" + std::to_string(limit), std::to_string(peak) + " of " + std::to_string(bound));
    EXPECT_LE(peak, bound) << limit;
    // Catches what the sampling could miss: a brief peak beyond the table would have enlarged it
    // for good.
    EXPECT_EQ(DescriptorTableSize(), table) << limit;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
  }
}

TEST_F(HostilePeerTest, AJoinCallsNoMoreOthersThanTheParticipantsThatItMayMeet) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  // Listeners under names of the channel, far more than a meeting holds, which never say anything.
  const std::string prefix = support::ListFolder(folder.Path()).at(0).substr(0, 17);
  // A name is the 17 characters taken from ann's own listener and then 16 hex digits, so 255 ends
  // in 00000000000000ff. The array of 17 leaves room for the final zero.
  std::vector<UniqueFd> listeners;
  for (int i = 0; i < 1000; ++i) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016x", i);
    const std::string path = (folder / (prefix + digits)).string();
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    // The address starts out zeroed and its last byte is left alone, so the path stays terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    UniqueFd& listener = listeners.emplace_back(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    ASSERT_EQ(bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel completes a connection to a listener before anyone accepts it, so calls to these
    // succeed although nothing ever answers.
    ASSERT_EQ(listen(listener.Get(), 1), 0);
  }
  rlimit low = before;
  // dup returns the lowest free descriptor, which stands for the number in use, and the temporary
  // closes it again. On top of that there is room for 256 participants, the reserve and 64 more,
  // far short of the 1000 listeners.
  low.rlim_cur =
      UniqueFd(dup(STDIN_FILENO)).Get() + Meeting::kMaxParticipants + Meeting::kReservedDescriptors + 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

  Participant bob(folder.Path(), "bob");
  EXPECT_EQ(bob.Join(), kVireoOk);
  EXPECT_TRUE(bob.Hears("log refused 1 calls beyond 256 participants at the join"));
  // The old limit is put back for whatever runs later in this process.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
}

}  // namespace
}  // namespace platform::engine_kit
