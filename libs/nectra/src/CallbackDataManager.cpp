#include "libs/nectra/src/CallbackDataManager.h"

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/nectra/src/NapiFieldSink.h"
#include "platform/main-queue/include/MainQueue.h"

namespace nectra {
namespace {

std::string StackOf(const Napi::Value& thrown) {
  if (!thrown.IsObject()) return {};
  try {
    const Napi::Value stack = thrown.As<Napi::Object>().Get("stack");
    return stack.IsString() ? stack.As<Napi::String>().Utf8Value() : std::string();
  } catch (const Napi::Error&) {
    return {};  // "stack" is a getter that throws in turn
  }
}

}  // namespace

CallbackDataManager* CallbackDataManager::GetInstance() {
  return HALVORAN_COMMON::Singleton<CallbackDataManager>::GetInstance();
}

void CallbackDataManager::SetEnv(Napi::Env env) {
  platform::main_queue::RequireMainThread();
  m_env = env;
  m_resource = Napi::Persistent(Napi::Object::New(env));
  m_asyncContext.emplace(env, "halvoran", m_resource.Value());
}

void CallbackDataManager::SetCallback(const std::string& name, const Napi::Function& listener) {
  platform::main_queue::RequireMainThread();
  m_listeners.insert_or_assign(name, Napi::Persistent(listener));
}

CallbackDataManager::DeliveryScope::DeliveryScope(CallbackDataManager& manager)
    : m_manager(manager),
      m_handleScope(manager.m_env),
      m_callbackScope(manager.m_env, *manager.m_asyncContext),
      m_global(manager.m_env.Global()) {
  platform::main_queue::RequireMainThread();
}

std::optional<std::string> CallbackDataManager::DeliveryScope::TriggerCallbacks(
    const CallbackInterface& event) {
  platform::main_queue::RequireMainThread();
  const auto listener = m_manager.m_listeners.find(event.Name());
  if (listener == m_manager.m_listeners.end()) return std::nullopt;

  const Napi::Env env = m_manager.m_env;
  const Napi::HandleScope scope(env);
  try {
    m_arguments.clear();
    NapiFieldSink sink(env, m_arguments);
    event.SendFields(sink);
  } catch (const Napi::Error& error) {
    return StackOf(error.Value());
  }

  napi_value function = nullptr;
  napi_get_reference_value(env, listener->second, &function);
  if (napi_call_function(env, m_global, function, m_arguments.size(), m_arguments.data(), nullptr) ==
      napi_ok) {
    return std::nullopt;
  }
  napi_value thrown = nullptr;
  napi_get_and_clear_last_exception(env, &thrown);
  return StackOf(Napi::Value(env, thrown));
}

}  // namespace nectra
