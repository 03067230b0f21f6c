#include "libs/nectra/src/CallbackDataManager.h"

#include "libs/halvoran-common/src/Singleton.h"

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
  m_env = env;
  m_resource = Napi::Persistent(Napi::Object::New(env));
  m_asyncContext.emplace(env, "halvoran", m_resource.Value());
}

void CallbackDataManager::SetCallback(const std::string& name, const Napi::Function& listener) {
  m_listeners.insert_or_assign(name, Napi::Persistent(listener));
}

std::optional<std::string> CallbackDataManager::TriggerCallbacks(const CallbackInterface& event) {
  const auto listener = m_listeners.find(event.Name());
  if (listener == m_listeners.end()) return std::nullopt;

  const Napi::HandleScope handleScope(m_env);
  // We come straight from a libuv timer. Only the end of a callback scope runs the pending microtasks.
  const Napi::CallbackScope callbackScope(m_env, *m_asyncContext);
  return Call(listener->second.Value(), event);
}

std::optional<std::string> CallbackDataManager::Call(const Napi::Function& listener,
                                                     const CallbackInterface& event) {
  try {
    m_arguments.clear();
    event.ConvertToNapiParameters(m_env, m_arguments);
  } catch (const Napi::Error& error) {
    return StackOf(error.Value());
  }

  napi_call_function(m_env, m_env.Global(), listener, m_arguments.size(), m_arguments.data(), nullptr);
  if (!m_env.IsExceptionPending()) return std::nullopt;
  napi_value thrown = nullptr;
  napi_get_and_clear_last_exception(m_env, &thrown);
  return StackOf(Napi::Value(m_env, thrown));
}

}  // namespace nectra
