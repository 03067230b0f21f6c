// Participants in processes of their own, which load the shared library and meet in the default folder.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/engine-kit/tests/Participant.h"
#include "platform/engine-kit/tests/TestFrame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace platform::engine_kit {
namespace {

using support::ChildProcess;

class ProcessesTest : public testing::Test {
 protected:
  std::vector<std::string> Receiver(const std::string& uid) const {
    return {support::BinDir() / "kit-participant", appId, "room", uid};
  }

  std::vector<std::string> Sender(const std::string& uid) const {
    std::vector<std::string> command = Receiver(uid);
    command.insert(command.end(), {"64", "48"});
    return command;
  }

  const std::string appId = "test-" + std::to_string(getpid());
  Participant ann{Rendezvous::DefaultFolder(), "ann", appId};
};

TEST_F(ProcessesTest, AKilledParticipantIsReportedGoneAndItsPlaceIsFreeAgain) {
  ASSERT_EQ(ann.Join(), kVireoOk);
  ChildProcess bob(Sender("bob"));
  ASSERT_TRUE(ann.Hears("first camera of bob 64x48"));

  bob.Kill(SIGKILL);
  EXPECT_TRUE(ann.Hears("removed bob camera"));
  EXPECT_TRUE(ann.Hears("dropped bob"));

  ChildProcess again(Sender("bob"));
  ASSERT_TRUE(ann.Hears("first camera of bob 64x48"));
  EXPECT_EQ(again.Wait(), 0);
  EXPECT_TRUE(ann.Hears("quit bob"));
}

TEST_F(ProcessesTest, AStalledReceiverLosesFramesAndHoldsUpNobody) {
  ann->publishScreen(true);
  ASSERT_EQ(ann.Join(), kVireoOk);
  Participant bob(Rendezvous::DefaultFolder(), "bob", appId);
  ASSERT_EQ(bob.Join(), kVireoOk);
  ChildProcess slow(Receiver("slow"));
  const auto offerUntilTaken = [&](int seed) {
    const std::jthread offers([&](const std::stop_token& stop) {
      for (; !stop.stop_requested(); std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
        ann->pushScreenFrame(TestFrame(16, 16, seed).data);
      }
    });
    std::vector<int> earlier;
    for (int seen; (seen = std::stoi(slow.ReadLine().value())) != seed;) earlier.push_back(seen);
    return earlier;
  };
  offerUntilTaken(0);
  ASSERT_TRUE(bob.Hears("added ann screen"));
  ann.Reach(bob);

  kill(slow.Pid(), SIGSTOP);
  waitpid(slow.Pid(), nullptr, WUNTRACED);
  constexpr int kFrames = 300;
  for (int seed = 1; seed <= kFrames; ++seed) {
    bob.Reach(ann);
    ASSERT_EQ(ann->pushScreenFrame(TestFrame(16, 16, seed).data), kVireoOk);
    ann.Reach(bob);  // whose announcements, meanwhile, overflow the stalled one's socket
  }
  const auto frames = bob.Seen().frames;
  EXPECT_EQ(std::ranges::count_if(frames, [](const auto& frame) { return frame.data.timestampMs > 0; }),
            kFrames);

  kill(slow.Pid(), SIGCONT);
  const std::vector<int> late = offerUntilTaken(kFrames + 1);
  EXPECT_LE(std::ranges::count_if(late, [](int seed) { return seed > 0; }), Publisher::kMaxLoans);
  EXPECT_THAT(ann.Events("slow"), testing::Not(testing::Contains("dropped slow")));
  EXPECT_EQ(slow.Wait(), 0);
}

}  // namespace
}  // namespace platform::engine_kit
