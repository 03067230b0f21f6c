// Sends the same events from several threads, through the runtime and through Napi::ThreadSafeFunction.

#include <thread>

#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"

namespace {

constexpr int kThreads = 4;

// Holds by value what the runtime's event carries, so that both paths move a string and a 64-bit
// number for each event.
struct Payload {
  std::string uid;
  int64_t elapsed;
};

NECTRA_EVENT(Callback_userJoin, "USER_JOIN", (std::string, uid), (int64_t, elapsed));

/// Calls `send` `count` times in all, from threads that go on after this has returned.
void SendFromThreads(int64_t count, auto send, auto finish) {
  // The threads are detached and outlive this call, so `send` and `finish` are copied into each
  // and must not refer to the caller's locals. The count should be a multiple of four: 1000 gives
  // 250 calls on each thread, with the index starting from 0 on each.
  for (int thread = 0; thread < kThreads; ++thread) {
    std::thread([=] {
      for (int64_t index = 0; index < count / kThreads; ++index) send(index);
      finish();
    }).detach();
  }
}

void sendThroughRuntime(int64_t count) {
  SendFromThreads(
      count, [](int64_t index) { Callback_userJoin().set_uid("user").set_elapsed(index).Emit(); }, [] {});
}

void SendThroughThreadSafeFunction(const Napi::CallbackInfo& call) {
  // The 0 sets no limit on the queue, so a call is not refused because the queue is full. The
  // initial thread count equals the number of `Release` calls, one from each thread's `finish`.
  const auto function =
      Napi::ThreadSafeFunction::New(call.Env(), call[1].As<Napi::Function>(), "bench", 0, kThreads);
  const auto send = [function](int64_t index) {
    // The payload is built on the sending thread, but the JavaScript values are made only in the
    // callback, which runs on the JavaScript thread.
    function.NonBlockingCall([payload = Payload{"user", index}](Napi::Env env, Napi::Function listener) {
      listener.Call({Napi::String::New(env, payload.uid),
                     Napi::Number::New(env, static_cast<double>(payload.elapsed))});
    });
  };
  SendFromThreads(call[0].As<Napi::Number>().Int64Value(), send, [function] { function.Release(); });
}

Napi::Object Init(Napi::Env env, Napi::Object exports) {
  exports.Set("sendThroughThreadSafeFunction", Napi::Function::New<&SendThroughThreadSafeFunction>(env));
  return nectra::InitModule(
      env, exports, [](nectra::Exports& table) { table.Add<&sendThroughRuntime>("sendThroughRuntime"); });
}

}  // namespace

NODE_API_MODULE(NODE_GYP_MODULE_NAME, Init)
