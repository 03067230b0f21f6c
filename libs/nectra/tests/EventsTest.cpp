// Events and reports in a program without Node, as the code that emits them is tested.

#include <gtest/gtest.h>

#include <thread>

#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/NectraLogger.h"
#include "tests/support/events/EventRecorder.h"

namespace {

using support::EventRecorder;

enum class Colour : int32_t { kRed = 3 };
using Names = std::unordered_map<double, std::string>;

NECTRA_RECORD(Point, (int64_t, x), (double, y));
NECTRA_RECORD(Shape, (std::string, name), (Colour, colour), (std::vector<Point>, points));

NECTRA_EVENT(Callback_none, "NONE");
NECTRA_EVENT(Callback_plain, "PLAIN", (std::string, text), (int64_t, integer), (double, number), (bool, flag),
             (uint64_t, big));
NECTRA_EVENT(Callback_nested, "NESTED", (Shape, shape), (std::vector<Colour>, colours), (Names, names));
NECTRA_EVENT(Callback_number, "NUMBER", (int64_t, source), (int64_t, value));
NECTRA_FRAME_EVENT(Callback_frame, "FRAME", (int64_t, value));

TEST(EventsTest, FieldsComeInTheirOrderAsText) {
  EventRecorder events;
  Callback_none().Emit();
  // The text has quotes and a backslash to escape, and 1 << 63 is 9223372036854775808, one more
  // than int64_t can hold, so a signed conversion on the way would show.
  Callback_plain()
      .set_text(R"(say "hi" \ )")
      .set_integer(-12)
      .set_number(0.1)
      .set_flag(true)
      .set_big(1ULL << 63)
      .Emit();
  // Colour{-1} matches no enumerator but is a valid value, because the enum has a fixed underlying
  // type. Enumerations are expected as plain numbers, here 3 and -1.
  Callback_nested()
      .set_shape({.name = "tri", .colour = Colour::kRed, .points = {{1, 2.5}, {-3, 0}}})
      .set_colours({Colour::kRed, Colour{-1}})
      .set_names({{12, "twelve"}})
      .Emit();
  // With no setter called, the fields keep their defaults: empty text, 0 and empty containers.
  Callback_nested().Emit();
  nectra::NectraLogger::ReportCall("joinChannel", {{"uid", "bob"}});

  std::vector<std::string> texts;
  for (const auto& event : events.Take()) texts.push_back(event.Text());
  EXPECT_EQ(
      texts,
      (std::vector<std::string>{
          "NONE()",
          R"(PLAIN("say \"hi\" \\ ", -12, 0.1, true, 9223372036854775808))",
          R"(NESTED({name: "tri", colour: 3, points: [{x: 1, y: 2.5}, {x: -3, y: 0}]}, [3, -1], {12: "twelve"}))",
          R"(NESTED({name: "", colour: 0, points: []}, [], {}))",
          R"(LOG("info", "[HALVORAN NATIVE]apiName:joinChannel uid:bob "))",
      }));
  EXPECT_TRUE(events.Take().empty());
}

TEST(EventsTest, AwaitWakesForEventsFromOtherThreadsInTheirOrder) {
  constexpr int kThreads = 4;
  constexpr int kCount = 2000;
  EventRecorder events;
  {
    std::vector<std::jthread> threads;
    for (int source = 0; source < kThreads; ++source) {
      threads.emplace_back([=] {
        for (int value = 0; value < kCount; ++value)
          Callback_number().set_source(source).set_value(value).Emit();
        Callback_none().Emit();
      });
    }
    // A thread emits its NONE after its numbers, so four waits mean that all numbers are out.
    // Await must also remove the NONE it finds, since the loop below accepts only NUMBER.
    for (int thread = 0; thread < kThreads; ++thread) ASSERT_TRUE(events.Await("NONE"));
  }

  // Threads may interleave, so order is checked per source: next[s] is the value due from thread
  // s, and ending at 2000 shows that none is missing.
  std::vector<int64_t> next(kThreads, 0);
  for (const auto& event : events.Take()) {
    ASSERT_EQ(event.name, "NUMBER");
    const int source = std::stoi(event.fields.at(0));
    EXPECT_EQ(event.fields.at(1), std::to_string(next.at(source)++));
  }
  EXPECT_EQ(next, std::vector<int64_t>(kThreads, kCount));
}

TEST(EventsTest, FramesThatFillTheOutboxNeverCrowdOutAnEventThatMustArrive) {
  nectra::Outbox& outbox = *nectra::Outbox::GetInstance();
  outbox.TakeDropped();
  // Nobody takes meanwhile, so in an outbox that starts empty the first 262,144 frames are queued
  // and the other 786,432 dropped. The number that follows is held to the full capacity and still
  // fits.
  for (uint64_t value = 0; value < nectra::Outbox::kCapacity; ++value) Callback_frame().set_value(1).Emit();
  Callback_number().set_value(7).Emit();
  const std::vector events = outbox.TakeAll();
  const uint64_t dropped = outbox.TakeDropped();

  ASSERT_FALSE(events.empty());
  EXPECT_EQ(std::string(events.back()->Name()), "NUMBER");
  EXPECT_EQ(events.size() + dropped, nectra::Outbox::kCapacity + 1);
}

}  // namespace
