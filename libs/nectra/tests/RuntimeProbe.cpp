// An addon that offers the runtime's every feature to runtime.test.js.

#include <algorithm>
#include <thread>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/nectra/src/CallbackScheduler.h"
#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"
#include "libs/nectra/src/RetainedBuffer.h"

namespace {

using HALVORAN_COMMON::Singleton;
using nectra::CallbackScheduler;
using Bytes = nectra::CallScopedBuffer<char>;

// Without enumerators, any int32_t is still a valid value, because the underlying type is fixed.
enum class Colour : int32_t {};

NECTRA_RECORD(Point, (int64_t, x), (double, y));
// The bytes field is only a view, so a Shape that came from JavaScript must not be kept beyond its
// call.
NECTRA_RECORD(Shape, (std::string, name), (Colour, colour), (std::vector<Point>, points), (Bytes, bytes));

/// A field that JavaScript sees as a string, and that shows what went through `SetValue`.
class Label {
 public:
  // The prefix tells a text that came through here from one stored directly: "a" is read back as
  // "set a".
  void SetValue(const std::string& text) { m_text = "set " + text; }
  const std::string& Text() const { return m_text; }
  bool operator==(const Label&) const = default;

 private:
  std::string m_text;
};

NECTRA_RECORD(Labelled, (Label, label));

NECTRA_EVENT(Callback_number, "NUMBER", (int64_t, source), (int64_t, value));
NECTRA_EVENT(Callback_other, "OTHER");

constexpr HALVORAN_LOG::Logger kLog{"PROBE"};

/// The probe's one object, whose members are exported as they are.
class Counter {
 public:
  // Answers the running total, not the amount: after a reset, adding 5 and then 2 gives 5 and 7.
  int64_t add(const std::string& /*label*/, int32_t amount, Colour /*colour*/, bool /*flag*/) {
    return m_total += amount;
  }
  void reset() { m_total = 0; }

 private:
  int64_t m_total = 0;
};

// The empty tag carries the class as a type, so that overload resolution picks the instance for
// it.
Counter& InstanceOf(std::type_identity<Counter> /*owner*/) { return *Singleton<Counter>::GetInstance(); }

int startLog(const std::string& folder) { return kLog.Create(0, folder); }
std::string Doubled(int64_t total) { return std::to_string(2 * total); }
int Zero() { return 0; }

// The exports below are free functions, so what must last from one call to the next is kept here.
struct State {
  int calls = 0;
  std::string trace;
  nectra::RetainedBuffer buffer;
};

State& TheState() { return *Singleton<State>::GetInstance(); }

template <typename T>
T echo(const T& value) {
  return value;
}

std::unordered_map<double, std::string> idMap() { return {{12, "twelve"}}; }

// Answers how often it has been called, which shows whether a call from JavaScript reached native
// code.
int count(const std::string& /*text*/, bool /*flag*/) { return ++TheState().calls; }

void emitNumber(int64_t value) { Callback_number().set_value(value).Emit(); }
void emitOther() { Callback_other().Emit(); }

// The vector's destructor joins the threads, so all events are queued before this returns: 4
// threads of 1000 events leave 4000. The order holds within one source only.
void emitFromThreads(int64_t threadCount, int64_t eventCount) {
  std::vector<std::jthread> threads;
  threads.reserve(threadCount);
  for (int64_t source = 0; source < threadCount; ++source) {
    threads.emplace_back([=] {
      for (int64_t value = 0; value < eventCount; ++value) {
        Callback_number().set_source(source).set_value(value).Emit();
      }
    });
  }
}

// Answers all marks so far, not just the new one: "a" and then "b" gives "a" and then "ab".
std::string trace(const std::string& mark) { return TheState().trace += mark; }

int addLoopListener(const std::string& mark) {
  // The mark is captured by copy, since the listener runs after the argument it came from is gone.
  return CallbackScheduler::GetInstance()->AddLoopListener([mark] { trace(mark); });
}

void setTimerRepeat(int64_t intervalMs) { CallbackScheduler::GetInstance()->SetTimerRepeat(intervalMs); }

// The production setting belongs to the shared logger and stays in force after this call. The
// report holds the key as a view into the argument, so it is good only while this call lasts.
void report(bool production, const std::string& key, const std::string& value) {
  nectra::NectraLogger::GetInstance()->SetProduction(production);
  nectra::NectraLogger::GetInstance()->LogWarningAsync({{"apiName", "report"}, {key, value}});
}

// Replaces the Buffer retained before, whose reference is let go of by the assignment.
void retain(const Bytes& buffer) { TheState().buffer = nectra::RetainedBuffer(buffer); }

// Copies the bytes out, since the span is valid only until JavaScript runs again. The length is
// passed along, so zero bytes do not end the text.
std::string retainedText() {
  const std::span<std::byte> bytes = TheState().buffer.Bytes();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&echo<std::string>>("echoString");
  exports.Add<&echo<bool>>("echoBoolean");
  exports.Add<&echo<int64_t>>("echoInteger");
  exports.Add<&echo<uint64_t>>("echoUnsigned");
  exports.Add<&echo<double>>("echoDouble");
  exports.Add<&echo<Colour>>("echoEnumeration");
  exports.Add<&echo<Bytes>>("echoBuffer");
  exports.Add<&echo<std::vector<std::string>>>("echoList");
  exports.Add<&echo<Shape>>("echoRecord");
  exports.Add<&echo<Labelled>>("echoLabelled");
  exports.Add<&idMap>("idMap");
  exports.Add<&count>("count");
  exports.Add<&emitNumber>("emitNumber");
  exports.Add<&emitOther>("emitOther");
  exports.Add<&emitFromThreads>("emitFromThreads");
  exports.Add<&trace>("trace");
  exports.Add<&addLoopListener>("addLoopListener");
  exports.Add<&setTimerRepeat>("setTimerRepeat");
  exports.Add<&report>("report");
  exports.Add<&retain>("retain");
  exports.Add<&retainedText>("retainedText");

  exports.Add<&startLog>("startLog");
  exports.Add<&Counter::add>("add", {"label", "amount", "colour", {"flag", {"on", "off"}}},
                             nectra::Report::kCall);
  // Doubled turns the new total into the text that is returned, while the counter keeps the plain
  // total: adding 3 to 0 gives "6" and leaves 3.
  exports.Add<&Counter::add, &Doubled>("addTwice", {nullptr, "amount"},
                                       {.report = nectra::Report::kCall, .apiName = "twice"});
  // The member returns nothing, so Zero supplies the result.
  exports.Add<&Counter::reset, &Zero>("reset", {}, {.log = &kLog, .scope = "the reset"});
  // The same function as "count" under a second name, so both raise one counter.
  exports.Add<&count>("countQuietly", {"text", "flag"});
}

}  // namespace

NECTRA_MODULE(AddExports, kLog)
