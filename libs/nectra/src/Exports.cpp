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

void Exports::Check(const char* name, std::span<const bool> shown, const Declaration& declaration) {
  const std::vector<Argument>& keys = declaration.arguments;
  bool fits = keys.size() <= shown.size();
  for (size_t index = 0; fits && index < keys.size(); ++index) {
    fits = keys[index].key == nullptr || shown[index];
  }
  if (!fits) {
    throw Napi::Error::New(m_object.Env(),
                           std::string("The report of ") + name + " names what it cannot show");
  }
}

Napi::Object InitModule(Napi::Env env, Napi::Object exports, void (*addExports)(Exports&),
                        const HALVORAN_LOG::Logger* log) {
  uv_loop_t* loop = nullptr;
  if (napi_get_uv_event_loop(env, &loop) != napi_ok || loop != uv_default_loop()) {
    throw Napi::Error::New(env, "A Halvoran addon can only be loaded on the main thread");
  }
  platform::main_queue::Attach();
  CallbackDataManager::GetInstance()->SetEnv(env);
  CallbackScheduler::GetInstance()->SetLog(log);

  Exports table(exports);
  addExports(table);
  exports.Set("on", Napi::Function::New<&AddListener>(env));
  table.Add<&getSchedulerStats>("getSchedulerStats");
  return exports;
}

}  // namespace nectra
