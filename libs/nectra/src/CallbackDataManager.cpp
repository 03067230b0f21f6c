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

/// `String(thrown)`, which, unlike a coercion, also reads a symbol. A value that refuses even that (an object
/// without a prototype, or whose `toString` throws) is described by its kind.
std::string TextOf(const Napi::Env& env, const Napi::Value& thrown) {
  const char* const unshown =
      thrown.IsObject() ? "an object that cannot be shown as text" : "a value that cannot be shown as text";
  try {
    const Napi::Value text = env.Global().Get("String").As<Napi::Function>().Call({thrown});
    return text.IsString() ? text.As<Napi::String>().Utf8Value() : unshown;
  } catch (const Napi::Error&) {
    return unshown;  // String() threw in turn
  }
}

bool IsError(const Napi::Env& env, const Napi::Value& value) {
  bool isError = false;
  return napi_is_error(env, value, &isError) == napi_ok && isError;
}

CallbackDataManager::DeliveryScope::Thrown Describe(const Napi::Env& env, const Napi::Value& thrown) {
  std::string stack = StackOf(thrown);
  std::string text = IsError(env, thrown) && !stack.empty() ? stack : TextOf(env, thrown);
  return {.stack = std::move(stack), .text = std::move(text)};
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

std::optional<CallbackDataManager::DeliveryScope::Thrown>
CallbackDataManager::DeliveryScope::TriggerCallbacks(const CallbackInterface& event) {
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
    return Describe(env, error.Value());
  }

  napi_value function = nullptr;
  napi_get_reference_value(env, listener->second, &function);
  if (napi_call_function(env, m_global, function, m_arguments.size(), m_arguments.data(), nullptr) ==
      napi_ok) {
    return std::nullopt;
  }
  napi_value thrown = nullptr;
  napi_get_and_clear_last_exception(env, &thrown);
  return Describe(env, Napi::Value(env, thrown));
}

}  // namespace nectra
