#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/Log.h"
#include "addons/halvoran-vireo/src/frames/RegionName.h"
#include "addons/halvoran-vireo/src/frames/StreamDataManager.h"
#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "platform/base/include/UniqueFd.h"
#include "platform/main-queue/include/MainQueue.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"
#include "tests/support/events/EventRecorder.h"

namespace HALVORAN_VIREO::slots {
namespace {

namespace fs = std::filesystem;
using enum ShareMemoryOperation;
using Diffs = std::vector<ShareMemoryDiff>;
using Updates = std::vector<std::pair<ShareMemoryOperation, Diffs>>;

constexpr int64_t k720p = 1'382'440;
constexpr int64_t k1080p = 3'110'440;

Updates g_updates;  ///< The test thread's own: frame threads announce through the recorder.

/// Moves the frame regions announced since the last call to the end of `g_updates`.
void CollectUpdates() {
  for (const auto& update : HALVORAN_COMMON::Singleton<support::EventRecorder>::GetInstance()
                                ->TakeOf<Callback_shareMemoryUpdate>()) {
    g_updates.emplace_back(update.get_op(), update.get_diffs());
  }
}

Updates TakeUpdates() {
  CollectUpdates();
  return std::exchange(g_updates, {});
}

fs::path FileOf(const std::string& name) { return "/dev/shm/" + name; }

// The test's thread stands for the JavaScript thread; the writers' threads stand for the engine's.
class FramesTest : public testing::Test {
 protected:
  void SetUp() override { platform::main_queue::Attach(); }
  ~FramesTest() override {
    m_streams.Clear();
    TakeUpdates();
  }

  void Announce(const std::string& sid, const std::string& uid, bool isScreen = false,
                const std::vector<Resolution>& resolutions = {}) {
    m_streams.UpdateStream(sid, uid, true, true, isScreen, resolutions);
  }

  bool Send(const std::string& sid, uint32_t width = 640, uint32_t height = 360) {
    const uint8_t* plane = m_pixels.data();
    return m_slots.UpdateSlot(sid, {{width, height, 0, 0, width, width / 2, width / 2}, plane, plane, plane},
                              false);
  }

  /// Sends a stream's first frame and answers the region that was announced last.
  ShareMemoryDiff Begin(const std::string& sid, uint32_t width = 640, uint32_t height = 360) {
    Send(sid, width, height);
    CollectUpdates();
    const auto [operation, diffs] = g_updates.at(g_updates.size() - 1);
    g_updates.pop_back();
    EXPECT_EQ(operation, kAdd);
    return diffs.at(0);
  }

  static std::vector<uint32_t> FrameIdsIn(const ShareMemoryDiff& diff) {
    const std::string region = support::ReadFile(FileOf(diff.path));
    std::vector<uint32_t> ids(region.size() / diff.bufferSize);
    for (size_t i = 0; i < ids.size(); ++i) std::memcpy(&ids[i], &region[i * diff.bufferSize], sizeof ids[i]);
    return ids;
  }

  const std::vector<uint8_t> m_pixels = std::vector<uint8_t>(3840 * 2160);
  StreamDataManager& m_streams = *HALVORAN_COMMON::Singleton<StreamDataManager>::GetInstance();
  VideoFrameSlots m_slots{"server"};
};

TEST_F(FramesTest, TheFirstFrameOfAKnownStreamMakesARegionOfTheRightSize) {
  EXPECT_TRUE(Send("plain"));
  EXPECT_EQ(TakeUpdates(), Updates{});

  Announce("plain", "ann");
  Announce("layered", "bob", false, {{.width = 1920, .height = 1080}, {.width = 320, .height = 180}});
  Announce("large", "ann", true);
  const ShareMemoryDiff plain = Begin("plain");
  const ShareMemoryDiff layered = Begin("layered");
  const ShareMemoryDiff large = Begin("large", 1600, 900);

  EXPECT_EQ(plain, (ShareMemoryDiff{"plain", "ann", k720p, false, plain.path, 1}));
  EXPECT_EQ(layered.bufferSize, k720p) << "sized by its frame, not by what it announced";
  EXPECT_EQ(large, (ShareMemoryDiff{"large", "ann", 2'160'040, true, large.path, 1}));
  EXPECT_TRUE(std::ranges::is_permutation(m_slots.GetShareMemoryInfo(), Diffs{plain, layered, large}));

  m_slots.DestroySlot("plain");
  EXPECT_FALSE(fs::exists(FileOf(plain.path)));
  EXPECT_EQ(fs::file_size(FileOf(layered.path)), uintmax_t{k720p});
  m_slots.DestroyAllSlots();
  EXPECT_FALSE(fs::exists(FileOf(layered.path)));
}

TEST_F(FramesTest, TakesOneFramePerTickIntoTheBuffersInTurn) {
  Announce("one", "ann");
  Announce("three", "bob");
  m_slots.SetMultiBufferNumber(-5);
  const ShareMemoryDiff one = Begin("one");
  m_slots.SetMultiBufferNumber(3);
  const ShareMemoryDiff three = Begin("three");
  EXPECT_EQ(one.bufferNumber, 1);
  EXPECT_EQ(three.bufferNumber, 3);

  for (int tick = 0; tick < 4; ++tick) {
    EXPECT_FALSE(Send("one") || Send("three"));
    m_slots.ClearSlots();
    EXPECT_TRUE(Send("one") && Send("three"));
  }
  EXPECT_EQ(FrameIdsIn(one), (std::vector{4u}));
  EXPECT_EQ(FrameIdsIn(three), (std::vector{3u, 4u, 2u}));
}

// A region that has been cut short goes the same way as one that is too small.
TEST_F(FramesTest, ARegionThatCanNoLongerTakeTheFramesIsAnnouncedOnceAndReplaced) {
  const std::tuple<bool, uint32_t, uint32_t> cases[] = {{false, 1920, 1080}, {true, 1280, 720}};
  for (const auto& [cut, width, height] : cases) {
    Announce("screen", "ann", true);
    const ShareMemoryDiff small = Begin("screen", 1280, 720);
    if (cut) fs::resize_file(FileOf(small.path), 4096);
    for (int tick = 0; tick < 3; ++tick) {
      m_slots.ClearSlots();
      EXPECT_TRUE(Send("screen", width, height));
      if (tick == 0) m_streams.RemoveStream("screen");
    }
    const Diffs removed{{"screen", "ann_screen_suffix", k720p, true, small.path, 0}};
    EXPECT_EQ(TakeUpdates(), (Updates{{kRemove, removed}})) << cut;
    EXPECT_EQ(FrameIdsIn({.bufferSize = 4096, .path = small.path}).at(0), 0u) << "nothing more was written";

    m_slots.DestroySlot("screen");
    Announce("screen", "ann", true);
    const ShareMemoryDiff large = Begin("screen", 1920, 1080);
    EXPECT_EQ(large.bufferSize, k1080p);
    EXPECT_NE(large.path, small.path);
    m_slots.DestroyAllSlots();
  }
}

TEST_F(FramesTest, ANewCameraSupersedesTheOldOneAndAScreenNothing) {
  for (const char* sid : {"screen1", "screen2"}) Announce(sid, "ann", true);
  for (const char* sid : {"camera1", "camera2"}) Announce(sid, "ann");
  Begin("screen1");
  const ShareMemoryDiff old = Begin("camera1");
  Begin("screen2");
  EXPECT_EQ(TakeUpdates(), Updates{});

  Begin("camera2");
  EXPECT_EQ(TakeUpdates(), (Updates{{kRemove, {old}}}));
  EXPECT_TRUE(fs::exists(FileOf(old.path)));
}

TEST_F(FramesTest, BufferNumbersBeyondTheLimitsAreTakenAsTheLimits) {
  constexpr int64_t kMost = HALVORAN_SHM::frameHelpers::kMaxBufferNumber;
  const std::pair<int64_t, int64_t> cases[] = {
      {-5, 1}, {0, 1}, {kMost, kMost}, {kMost + 1, kMost}, {(int64_t{1} << 61) + 1, kMost}};
  for (const auto& [asked, taken] : cases) {
    Announce("s", "ann");
    m_slots.SetMultiBufferNumber(asked);
    const ShareMemoryDiff diff = Begin("s");
    EXPECT_EQ(diff.bufferNumber, taken) << asked;
    EXPECT_EQ(fs::file_size(FileOf(diff.path)), uintmax_t(taken * k720p)) << asked;
    m_slots.DestroyAllSlots();
  }
}

TEST_F(FramesTest, ARegionIsSizedByItsFramesAndNoStreamReservesMoreThanItsShare) {
  constexpr int64_t k4k = 12'441'640;
  m_slots.SetMultiBufferNumber(HALVORAN_SHM::frameHelpers::kMaxBufferNumber);
  Announce("huge profile", "mallory", false,
           {{.width = 16384, .height = 16384}, {.width = int64_t{1} << 32, .height = int64_t{1} << 32}});
  const ShareMemoryDiff small = Begin("huge profile", 64, 64);
  EXPECT_EQ(small.bufferSize, k720p);
  EXPECT_EQ(fs::file_size(FileOf(small.path)), uintmax_t(small.bufferNumber * k720p));

  Announce("4k", "ann", true);
  const ShareMemoryDiff large = Begin("4k", 3840, 2160);
  EXPECT_EQ(large.bufferSize, k4k);
  EXPECT_EQ(large.bufferNumber, int64_t{kMaxStreamBytes} / k4k);
  EXPECT_EQ(fs::file_size(FileOf(large.path)), uintmax_t(large.bufferNumber * k4k));

  Announce("beyond", "eve", true);
  EXPECT_TRUE(Send("beyond", 16384, 16384));
  EXPECT_TRUE(Send("beyond", 640, -360));
  EXPECT_EQ(TakeUpdates(), Updates{});
  EXPECT_EQ(m_slots.GetShareMemoryInfo().size(), 2u);
}

// Each further guest brings regions of their own, so the process's regions stop at a bound of their own.
TEST_F(FramesTest, TheRegionsOfAProcessReserveNoMoreThanItsShareOfSharedMemory) {
  FrameMemory memory(k720p * 5 / 2);
  VideoFrameSlots slots("server", memory);
  const auto begin = [&](const std::string& sid) {
    Announce(sid, sid);
    const uint8_t* plane = m_pixels.data();
    slots.UpdateSlot(sid, {{640, 360, 0, 0, 640, 320, 320}, plane, plane, plane}, false);
    return slots.GetShareMemoryInfo();
  };
  const auto bufferNumbers = [](const Diffs& diffs) {
    std::map<std::string, int64_t> numbers;
    for (const ShareMemoryDiff& diff : diffs) numbers[diff.sid] = diff.bufferNumber;
    return numbers;
  };

  slots.SetMultiBufferNumber(2);
  begin("ann");
  begin("bob");
  EXPECT_EQ(bufferNumbers(begin("cid")), (std::map<std::string, int64_t>{{"ann", 2}}));
  EXPECT_EQ(memory.Reserved(), uint64_t{2 * k720p});
  slots.SetMultiBufferNumber(1);
  EXPECT_EQ(bufferNumbers(begin("dan")), (std::map<std::string, int64_t>{{"ann", 2}}));

  slots.DestroySlot("ann");
  EXPECT_EQ(memory.Reserved(), 0u);
  slots.SetMultiBufferNumber(3);
  EXPECT_EQ(bufferNumbers(begin("eve")), (std::map<std::string, int64_t>{{"eve", 2}})) << "as many as fit";
  slots.DestroyAllSlots();
  EXPECT_EQ(memory.Reserved(), 0u);
  TakeUpdates();
}

// Whichever pages of a region are touched after it was cut would raise SIGBUS: the cuts land in the copies.
TEST_F(FramesTest, ARegionCutShortDuringTheCopyEndsTheWriteAndNotTheProcess) {
  const I420Frame frame{
      {1920, 1080, 0, 0, 1920, 960, 960}, m_pixels.data(), m_pixels.data(), m_pixels.data()};
  RegionSlot slot("s", "server", k1080p, 1);
  ASSERT_EQ(slot.Update(frame, false), RegionSlot::Result::kWritten);
  const platform::UniqueFd fd(shm_open(("/" + slot.Name()).c_str(), O_RDWR, 0));
  ASSERT_TRUE(fd);

  int failed = 0;
  {
    const std::jthread cutter([&](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        ASSERT_EQ(ftruncate(fd.Get(), 0), 0);
        ASSERT_EQ(ftruncate(fd.Get(), k1080p), 0);
      }
    });
    for (bool encrypt = false; failed < 20; encrypt = !encrypt) {
      slot.ClearWritten();
      const RegionSlot::Result result = slot.Update(frame, encrypt);
      ASSERT_NE(result, RegionSlot::Result::kOutgrown);
      failed += result == RegionSlot::Result::kCutShort;
    }
  }
  slot.ClearWritten();
  EXPECT_EQ(slot.Update(frame, false), RegionSlot::Result::kWritten) << "the region is whole again";
}

TEST_F(FramesTest, AStreamWhoseRegionFailsWaitsBeforeItTriesAgain) {
  const uint64_t before = RegionSlot::m_incrementCounter;
  Announce("beyond", "eve", true);
  for (int tick = 0; tick < 50; ++tick) {
    EXPECT_TRUE(Send("beyond", 16384, 16384));
    m_slots.ClearSlots();
  }
  Announce("s", "ann");
  EXPECT_EQ(Begin("s").path, NewRegionName("s", "server", before + 2)) << "one attempt, then the region of s";
  EXPECT_EQ(m_slots.GetShareMemoryInfo().size(), 1u);
}

TEST_F(FramesTest, StreamsWhoseRegionsCannotBeHadSaySoInFewLines) {
  const support::TempDir logs;
  ASSERT_EQ(kLog.Create(HALVORAN_LOG::kFile, logs.Path()), 0);
  for (int i = 0; i < 20; ++i) {
    const std::string sid = "beyond " + std::to_string(i);
    Announce(sid, sid);
    EXPECT_TRUE(Send(sid, 16384, 16384));
  }
  const auto count = [](const std::string& text, const std::string& line) {
    size_t found = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++found;
    return found;
  };
  std::string text;
  ASSERT_TRUE(support::WaitFor([&] {
    text = support::ReadLogs(logs.Path());
    return count(text, "InsertSlotStart") == 20;
  }));
  EXPECT_EQ(count(text, "Region cap reached"), 1u);
  EXPECT_EQ(count(text, "CalculateCapacityByResolutions"), 0u);
  EXPECT_EQ(count(text, "ReallocateMemory"), 0u);
}

// Root may remove anybody's names, so the writer is a user of its own here, and nobody took the name first.
TEST_F(FramesTest, ANameThatAnotherUserTookFirstIsPassedOverAtOnce) {
  // The child runs this test afresh, and takes a name of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const uint64_t before = RegionSlot::m_incrementCounter;
  const fs::path taken = FileOf(NewRegionName("s", "server", before + 1));
  ASSERT_EQ(support::ChildProcess({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c",
                                   "umask 077 && : > " + taken.string()})
                .Wait(),
            0);
  const auto writeAsAnotherUser = [&] {
    // The saved uid stays root's, so that the test can clean up after itself.
    if (setgroups(0, nullptr) != 0 || setresgid(65533, 65533, 0) != 0 || setresuid(65533, 65533, 0) != 0) {
      _exit(2);
    }
    const uint8_t* plane = m_pixels.data();
    bool passedOver = false;
    {
      RegionSlot slot("s", "server", k720p, 1);
      passedOver = slot.Update({{640, 360, 0, 0, 640, 320, 320}, plane, plane, plane}, false) ==
                       RegionSlot::Result::kWritten &&
                   slot.Name() == NewRegionName("s", "server", before + 2);
    }
    _exit(seteuid(0) == 0 && fs::remove(taken) && passedOver ? 0 : 1);
  };
  EXPECT_EXIT(writeAsAnotherUser(), testing::ExitedWithCode(0), "");
  fs::remove(taken);
}

TEST_F(FramesTest, AnEmptyWhitelistAdmitsEveryone) {
  m_slots.SetUserWhiteList({"ann"});
  m_slots.SetUserWhiteList({"bob"});
  EXPECT_FALSE(m_slots.IsUserInWhitelist("ann"));
  EXPECT_TRUE(m_slots.IsUserInWhitelist("bob"));
  m_slots.SetUserWhiteList({});
  EXPECT_TRUE(m_slots.IsUserInWhitelist("ann"));
}

// Each stream is copied under its own slot's lock, so slots are dropped while others, or they themselves, are
// mid-copy. Two threads share one stream, as two engine threads may.
TEST_F(FramesTest, SlotsMayBeDestroyedWhileFramesOfSeveralStreamsArrive) {
  const std::vector<std::string> sids{"ann", "bob", "cid", "dan"};
  for (const std::string& sid : sids) Announce(sid, sid, sid == "dan");
  std::atomic<int> written = 0;
  const auto sendFrames = [&](const std::stop_token& stop, const std::string& sid) {
    while (!stop.stop_requested()) written += Send(sid, 1280, 720);
  };
  {
    std::vector<std::jthread> writers;
    for (const std::string& sid : sids) writers.emplace_back(sendFrames, sid);
    writers.emplace_back(sendFrames, sids[0]);
    for (int round = 0; round < 20; ++round) {
      while (m_slots.GetShareMemoryInfo().size() < sids.size()) m_slots.ClearSlots();
      const int before = written;
      while (written < before + 20) m_slots.ClearSlots();
      m_slots.DestroySlot(sids[round % sids.size()]);
      if (round % 5 == 4) m_slots.DestroyAllSlots();
    }
  }
  m_slots.DestroyAllSlots();
  const Updates updates = TakeUpdates();
  EXPECT_GE(updates.size(), 20u + sids.size());
  for (const auto& [operation, diffs] : updates) {
    EXPECT_EQ(operation, kAdd);
    EXPECT_FALSE(fs::exists(FileOf(diffs.at(0).path)));
  }
}

TEST_F(FramesTest, AUidThatEndsLikeAScreenKeyIsAUserOfItsOwn) {
  Announce("bob camera", "bob");
  Announce("bob screen", "bob", true);
  Announce("mallory camera", "bob_screen_suffix");
  Announce("mallory screen", "bob_screen_suffix", true);
  const std::tuple<std::string, bool, std::string> found[] = {
      {"bob", false, "bob camera"},
      {"bob", true, "bob screen"},
      {"bob_screen_suffix", false, "mallory camera"},
      {"bob_screen_suffix", true, "mallory screen"},
  };
  for (const auto& [uid, isScreen, sid] : found) {
    EXPECT_EQ(m_streams.FindStreamInfoByUid(uid, isScreen).value().sid, sid) << uid << isScreen;
  }
  EXPECT_EQ(m_streams.GetRemoveDiffsByUid("bob"),
            (Diffs{{.sid = "bob camera", .uid = "bob"},
                   {.sid = "bob screen", .uid = "bob_screen_suffix", .isScreen = true}}));
  EXPECT_EQ(m_streams.GetRemoveDiffsBySid("mallory screen"),
            (Diffs{{.sid = "mallory screen", .uid = "bob_screen_suffix_screen_suffix", .isScreen = true}}));

  // Neither retires the other's region, and each region says whose it is.
  EXPECT_EQ(Begin("bob camera").uid, "bob");
  EXPECT_EQ(Begin("mallory camera").uid, "bob_screen_suffix");
  EXPECT_EQ(Begin("bob screen").uid, "bob");
  EXPECT_EQ(Begin("mallory screen").uid, "bob_screen_suffix");
  EXPECT_EQ(TakeUpdates(), Updates{});

  m_streams.Clear();
  EXPECT_EQ(m_streams.GetRemoveDiffsByUid("bob"), Diffs{});
}

TEST_F(FramesTest, RemovingAnOldStreamLeavesTheUsersNewerOne) {
  Announce("old", "ann");
  Announce("new", "ann");
  m_streams.RemoveStream("old");
  EXPECT_EQ(m_streams.FindStreamInfoByUid("ann", false).value().sid, "new");
  m_streams.RemoveStream("new");
  EXPECT_FALSE(m_streams.FindStreamInfoByUid("ann", false));
}

TEST_F(FramesTest, EachPreviewIsAStreamOfItsOwn) {
  StreamDataManager streams;
  streams.RemovePreviewStream();
  streams.AddPreviewStream();
  streams.RemovePreviewStream();
  EXPECT_EQ(TakeUpdates(), (Updates{{kRemove, {}}, {kRemove, {{.sid = "__preview_stream__0"}}}}));
  EXPECT_FALSE(streams.FindStreamInfoByUid("", false));

  streams.AddPreviewStream();
  EXPECT_EQ(streams.FindStreamInfoByUid("", false).value().sid, "__preview_stream__1");
  StreamDataManager other;
  other.AddPreviewStream();
  EXPECT_EQ(other.FindStreamInfoByUid("", false).value().sid, "__preview_stream__2") << "counted per process";
}

TEST(RegionName, NeverRepeatsInAProcessAndCannotBeToldFromAnotherProcess) {
  // The child runs this test afresh, so it has a salt and a key of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string name = NewRegionName("stream", "server", 1);
  setenv("PARENT_REGION", name.c_str(), /*overwrite=*/0);
  EXPECT_EXIT(_exit(name != getenv("PARENT_REGION") ? 0 : 1), testing::ExitedWithCode(0), "");

  std::set<std::string> names;
  std::set<uint64_t> steps;
  const auto lastPart = [](const std::string& name) { return std::stoull(name.substr(name.rfind('_') + 1)); };
  for (uint64_t count = 1; count <= 1000; ++count) {
    const std::string next = NewRegionName("stream", "server", count);
    EXPECT_TRUE(IsRegionName(next)) << next;
    names.insert(next);
    steps.insert(lastPart(next) - lastPart(NewRegionName("stream", "server", count - 1)));
  }
  EXPECT_EQ(names.size(), 1000u);
  EXPECT_EQ(steps.size(), 1000u) << "one name does not tell the next";
}

TEST(RegionName, OnlyLeftoversOfARegionsFormAreRemoved) {
  const std::string name = NewRegionName("stream", "server", 1);
  const std::string unique = name.substr(0, name.find('_'));
  const std::pair<std::string, bool> cases[] = {
      {name, true},
      {"7_7_" + unique, true},
      {"x" + name, false},
      {name + "x", false},
      {name + "_1", false},
      {"7_" + unique, false},
      {"7__" + unique, false},
      {"1234567890123_7_" + unique, false},
  };
  for (const auto& [path, removed] : cases) {
    support::WriteFile(FileOf(path), "left over");
    RemoveLeftoverRegion({.bufferSize = k720p, .path = path});
    EXPECT_EQ(!fs::remove(FileOf(path)), removed) << path;
  }
}

}  // namespace
}  // namespace HALVORAN_VIREO::slots
