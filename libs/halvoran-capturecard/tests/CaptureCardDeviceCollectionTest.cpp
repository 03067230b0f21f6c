/*
 * Checks how a polled card list becomes change reports, device lists and log lines. The fixture
 * plays the adapter: the poll callback copies `m_cards` under the mutex and counts itself, while a
 * test swaps the cards and waits on that count before it reads what the listener heard. Expected
 * texts give the changed cards, then the whole list before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "libs/halvoran-capturecard/src/CaptureCardDeviceCollection.h"
#include "libs/halvoran-capturecard/src/Log.h"
#include "libs/halvoran-capturecard/src/PollScope.h"
#include "libs/halvoran-capturecard/tests/RecordingListener.h"
#include "tests/support/Files.h"

namespace HALVORAN_CAPTURECARD {
namespace {

using Cards = std::vector<CaptureCardDeviceInfo>;
using Lines = std::vector<std::string>;

CaptureCardDeviceInfo Idle(const std::string& id) { return {.id = id}; }
CaptureCardDeviceInfo Live(const std::string& id) { return {.id = id, .signalState = SignalState::kSignal}; }

class CardPollTest : public testing::Test {
 protected:
  void Start(IHalvoranCaptureCardListener* listener) {
    m_collection.Start(
        [this](Cards& cards) {
          const auto scope = PollScope();  // as an adapter does
          const std::scoped_lock lock(m_mutex);
          cards = m_cards;
          ++m_polls;
        },
        listener);
  }

  void Attach(Cards cards) {
    const std::scoped_lock lock(m_mutex);
    m_cards = std::move(cards);
    // Reset under the lock that the callback takes, so the count covers only polls that saw the
    // new cards.
    m_polls = 0;
  }

  /// What the listener hears until a whole poll has seen `cards`.
  Lines Poll(Cards cards, int polls = 2) {
    Attach(std::move(cards));
    // The count rises inside the callback, before that poll's cards can be compared with the last
    // ones. With polls running one after another, a count of 2 means that the first poll with
    // these cards has also reported.
    EXPECT_TRUE(support::WaitFor([&] { return m_polls >= polls; }));
    return m_listener.changes.Take();
  }

  std::string List(decltype(&CaptureCardDeviceCollection::GetDevices) get) {
    std::vector<CaptureCardDevice> devices(kMaxDeviceNumber);
    unsigned count = 99;
    (m_collection.*get)(devices.data(), count);
    return support::DescribeDevices(devices.data(), static_cast<int>(count));
  }

  std::mutex m_mutex;
  Cards m_cards;
  std::atomic<int> m_polls = 0;
  RecordingListener m_listener;
  // Declared last and so destroyed first, while the mutex, cards and listener that its polls use
  // still exist.
  CaptureCardDeviceCollection m_collection{1};
};

TEST_F(CardPollTest, ReportsEachChangeAfterTheFirstPollWithTheWholeLists) {
  Attach({Live("a"), Idle("b")});
  Start(&m_listener);
  EXPECT_EQ(Poll({Live("a"), Idle("b")}), Lines{});
  EXPECT_EQ(Poll({Idle("b"), Live("a")}), Lines{});
  EXPECT_EQ(Poll({Live("b"), Live("a")}), Lines{"signal added [b]: [a] -> [b a]"});
  // One swap of a live "a" for a live "c" gives four reports: signal changes before device
  // changes, and additions before removals.
  EXPECT_EQ(Poll({Live("b"), Live("c")}),
            (Lines{"signal added [c]: [b a] -> [b c]", "signal removed [a]: [b a] -> [b c]",
                   "added [c]: [b a] -> [b c]", "removed [a]: [b a] -> [b c]"}));

  // Stopping keeps the last lists: the first poll after the restart is compared with [b c], so the
  // signal that "c" lost meanwhile is still reported.
  m_collection.Stop();
  Attach({Live("b"), Idle("c")});
  Start(&m_listener);
  EXPECT_EQ(Poll({Live("b"), Idle("c")}), Lines{"signal removed [c]: [b c] -> [b]"});
}

TEST_F(CardPollTest, ListsAtMostEightCardsAndNoneThatDoesNotFitItsRecord) {
  Start(nullptr);
  Poll({Idle(std::string(256, 'x')),
        {.id = "y", .name = std::string(256, 'y')},
        Idle("1"),
        Live("2"),
        Idle("3"),
        Idle("4"),
        Idle("5"),
        Idle("6"),
        Idle("7"),
        Idle("8"),
        Live("9")});
  EXPECT_EQ(List(&CaptureCardDeviceCollection::GetDevices), "[1 2 3 4 5 6 7 8]");
  // The limit of eight counts for each list by itself: "9" is the ninth card that fits and drops
  // out of the device list, yet it is only the second with a signal.
  EXPECT_EQ(List(&CaptureCardDeviceCollection::GetSignalDevices), "[2 9]");
}

TEST_F(CardPollTest, EveryListenerHearsOnceUntilItIsRemoved) {
  RecordingListener second;
  Start(&m_listener);
  Start(&second);
  Start(&second);
  Poll({});
  EXPECT_EQ(Poll({Idle("a")}), Lines{"added [a]: [] -> [a]"});
  // `second` is a local that goes before the fixture's collection does, so it has to be removed
  // before the test ends.
  m_collection.RemoveListener(&second);
  EXPECT_EQ(Poll({}), Lines{"removed [a]: [a] -> []"});
  EXPECT_EQ(second.changes.Take(), Lines{"added [a]: [] -> [a]"});
}

TEST_F(CardPollTest, LogsOnlyThePollsThatFindSomethingNew) {
  const support::TempDir logs;
  ASSERT_EQ(kLog.Create(0, logs.Path()), 0);
  const auto count = [&](std::string_view text) {
    const std::vector<std::string> lines = support::SplitLines(support::ReadLogs(logs.Path()));
    return std::ranges::count_if(
        lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  const std::string_view poll =
      "entry void HALVORAN_CAPTURECARD::CaptureCardDeviceCollection::TimerCheckChanged";

  Start(&m_listener);
  Poll({}, 10);
  EXPECT_EQ(count(poll), 1) << "the first poll sets the baseline";
  Poll({Idle("a")}, 10);
  Poll({Live("a")}, 10);
  // One entry for the baseline and one for each of the two changes, though at least thirty polls
  // ran.
  EXPECT_EQ(count(poll), 3);
  EXPECT_EQ(count("CaptureCard Device Added 1"), 1);
  EXPECT_EQ(count("CaptureCard Device Signal Added 1"), 1);
  EXPECT_EQ(count("<lambda("), 0) << "what the poll reaches stays quiet";

  m_collection.Stop();
  EXPECT_GT(count("CaptureCardDeviceCollection::Stop"), 0);
}

}  // namespace
}  // namespace HALVORAN_CAPTURECARD
