// The engine's notifications as JavaScript receives them, in a program without Node.

#include <gtest/gtest.h>

#include <thread>

#include "addons/halvoran-vireo/src/engine/VireoEngineEventDelegate.h"
#include "tests/support/events/EventRecorder.h"

namespace HALVORAN_VIREO {
namespace {

// Accepts what it is given and keeps nothing, to satisfy the delegate's constructor.
class IgnoredKitLog final : public ILogEventHandler {
  bool onLog(const char* /*tag*/, const char* /*content*/) override { return true; }
};

std::vector<std::string> TextsOf(const std::vector<support::EventText>& events) {
  std::vector<std::string> texts;
  for (const auto& event : events) texts.push_back(event.Text());
  return texts;
}

TEST(EngineEventsTest, ANotificationOnTheKitsThreadIsReportedAndThenEmitted) {
  support::EventRecorder events;
  IgnoredKitLog kitLog;
  VireoEngineEventDelegate delegate(kitLog);

  // The calls come from a thread other than the test's, and the join makes sure that both have
  // returned before the events are taken.
  std::jthread([&] {
    delegate.didJoinedOfUid("bob", 12);
    // The code is 4294967303, too wide for 32 bits; the log and the event are expected to carry
    // its low 32 bits, 7.
    delegate.didOccurWarning((int64_t{1} << 32) + 7);
  }).join();

  // The order matters: the log line of a notification comes before its event, and the first
  // notification's pair before the second's.
  EXPECT_EQ(TextsOf(events.Take()),
            (std::vector<std::string>{
                R"(LOG("info", "[HALVORAN NATIVE]apiName:onUserJoined uid:bob elapsed:12 "))",
                R"(USER_JOIN("bob", 12))",
                R"(LOG("warning", "[HALVORAN NATIVE]apiName:onWarning errorCode:7 "))",
                R"(WARNING(7))",
            }));
}

}  // namespace
}  // namespace HALVORAN_VIREO
