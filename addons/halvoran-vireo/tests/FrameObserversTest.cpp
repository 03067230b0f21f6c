// Pictures for several streams coming in on the kit's threads while the JavaScript thread lets their frame
// slots go, and while the engine is destroyed under them.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/engine/FrameObservers.h"
#include "addons/halvoran-vireo/src/engine/Streams.h"
#include "addons/halvoran-vireo/src/frames/VideoFrameSlots.h"
#include "addons/halvoran-vireo/tests/GlueTest.h"
#include "platform/engine-kit/tests/TestFrame.h"

namespace HALVORAN_VIREO {
namespace {

using platform::engine_kit::TestFrame;

class FrameObserversTest : public GlueTest {
 protected:
  /// The streams whose slots have been announced since the last call.
  std::set<std::string> Announced() {
    std::set<std::string> sids;
    for (const auto& update : m_events.TakeOf<Callback_shareMemoryUpdate>()) {
      if (update.get_op() != ShareMemoryOperation::kAdd) continue;
      for (const ShareMemoryDiff& diff : update.get_diffs()) sids.insert(diff.sid);
    }
    return sids;
  }

  /// Lets go of the events that every frame brings.
  void Discard() {
    m_events.TakeOf<Callback_serverVideoFrame>();
    m_events.TakeOf<Callback_serverScreenFrame>();
  }
};

TEST_F(FrameObserversTest, FramesForSeveralStreamsGoOnWhileTheirSlotsAreDestroyed) {
  ASSERT_EQ(Controller().initEngine("app", "frames", false), 0);
  struct Stream {
    std::string sid;
    std::string uid;
    bool isScreen;
  };
  const std::vector<Stream> streams{
      {"s1", "u1", false}, {"s2", "u1", true}, {"s3", "u2", false}, {"s4", "u3", true}};
  for (const auto& [sid, uid, isScreen] : streams) Streams().UpdateStream(sid, uid, true, true, isScreen, {});

  // Each kit thread hands in a few frames in each round of the JavaScript thread's, so that neither
  // outruns the other.
  IVireoVideoFrameObserver observer(Controller(), /*enableFrameCrypt=*/false);
  std::atomic<int> round = 0;
  std::atomic<bool> stop = false;
  std::vector<std::jthread> kitThreads;
  for (const Stream& stream : streams) {
    kitThreads.emplace_back([&] {
      const TestFrame frame(64, 48, static_cast<int>(stream.sid.back()));
      for (int seen = -1; !stop;) {
        if (seen == round) {
          std::this_thread::yield();
          continue;
        }
        seen = round;
        for (int i = 0; i < 3; ++i) {
          if (stream.isScreen) {
            observer.OnScreenFrame(frame.data, stream.uid);
          } else {
            observer.OnVideoFrame(frame.data, stream.uid);
          }
        }
      }
    });
  }

  for (; round < 200; ++round) {
    Mediator().Tick();
    ShareMemoryDiff diff;
    diff.sid = streams[round % streams.size()].sid;
    Controller().doUpdateShareMemory(ShareMemoryOperation::kRemove, {diff});
    if (round % 7 == 0) Controller().doUpdateShareMemory(ShareMemoryOperation::kClearAll, {});
    if (round % 5 == 0) {
      Controller().FilterUserFrame(round % 10 == 0 ? std::vector<std::string>{"u1"}
                                                   : std::vector<std::string>{});
    }
    if (round % 11 == 0) Streams().RemoveStream("s3");
    if (round % 11 == 5) Streams().UpdateStream("s3", "u2", true, true, false, {});
    Discard();
  }

  // Every stream that is still known gets a slot of its own again.
  Streams().UpdateStream("s3", "u2", true, true, false, {});
  Controller().FilterUserFrame({});
  Controller().doUpdateShareMemory(ShareMemoryOperation::kClearAll, {});
  std::set<std::string> announced;
  EXPECT_TRUE(Until([&] {
    ++round;
    Discard();
    announced.merge(Announced());
    return announced.size() == streams.size();
  }));
  stop = true;
  kitThreads.clear();
  EXPECT_EQ(announced, (std::set<std::string>{"s1", "s2", "s3", "s4"}));
}

TEST_F(FrameObserversTest, TheEngineIsDestroyedWhileBobsFramesArriveAndTheNextOneGetsThemAgain) {
  Meet();
  std::atomic<bool> stop = false;
  m_bob->publishScreen(false);
  std::jthread bobsCamera([&] {
    const TestFrame frame(64, 48);
    while (!stop) {
      m_bob->pushExternalVideoFrame(frame.data);
      m_bob->pushScreenFrame(frame.data);
      std::this_thread::yield();
    }
  });

  for (int round = 0; round < 3; ++round) {
    // Both of bob's streams reach their slots.
    std::set<std::string> announced;
    ASSERT_TRUE(Until([&] {
      announced.merge(Announced());
      return announced.size() >= 2;
    })) << "round "
        << round;

    Controller().doUpdateShareMemory(ShareMemoryOperation::kClearAll, {});
    Mediator().leaveChannel();
    Mediator().destroy();
    m_events.Take();
    Rejoin();
  }
  stop = true;
}

}  // namespace
}  // namespace HALVORAN_VIREO
