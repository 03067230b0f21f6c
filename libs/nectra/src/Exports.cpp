#include "libs/nectra/src/Exports.h"

#include <uv.h>

#include "libs/nectra/src/CallbackDataManager.h"
#include "libs/nectra/src/CallbackScheduler.h"
#include "platform/main-queue/include/MainQueue.h"

namespace nectra {
namespace {

Napi::Value AddListener(const Napi::CallbackInfo& call) {
  if (!call[0].IsString() || !call[1].IsFunction()) {
    throw Napi::TypeError::New(call.Env(), "Wrong parameters type when adding listeners");
  }
  CallbackDataManager::GetInstance()->SetCallback(call[0].As<Napi::String>(), call[1].As<Napi::Function>());
  return Napi::Number::New(call.Env(), 0);
}

SchedulerStats getSchedulerStats() { return CallbackScheduler::GetInstance()->GetStats(); }

}  // namespace

Napi::Object InitModule(Napi::Env env, Napi::Object exports, void (*addExports)(Exports&)) {
  uv_loop_t* loop = nullptr;
  if (napi_get_uv_event_loop(env, &loop) != napi_ok || loop != uv_default_loop()) {
    throw Napi::Error::New(env, "A Halvoran addon can only be loaded on the main thread");
  }
  CallbackDataManager::GetInstance()->SetEnv(env);
  CallbackScheduler::GetInstance();
  platform::main_queue::Attach();

  Exports table(exports);
  addExports(table);
  exports.Set("on", Napi::Function::New<&AddListener>(env));
  table.Add<&getSchedulerStats>("getSchedulerStats");
  return exports;
}

}  // namespace nectra
