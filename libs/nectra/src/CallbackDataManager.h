#pragma once

#include <napi.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/nectra/src/CallbackInterface.h"

namespace nectra {

/// An addon's JavaScript listeners, one per event name. JavaScript thread only.
class CallbackDataManager {
 public:
  static CallbackDataManager* GetInstance();

  /// Called by module initialisation, before anything else.
  void SetEnv(Napi::Env env);
  Napi::Env Env() const { return m_env; }

  /// Replaces the listener of `name`.
  void SetCallback(const std::string& name, const Napi::Function& listener);
  bool Listens(std::string_view name) const { return m_listeners.contains(name); }

  /// Surrounds the deliveries of one tick. They come straight from a libuv timer, and only the end of a
  /// callback scope continues whatever the listeners' promises were holding up.
  class DeliveryScope {
   public:
    explicit DeliveryScope(CallbackDataManager& manager);

    /// What a listener threw.
    struct Thrown {
      std::string
          stack;         ///< Its "stack" when that is a string, which "THROW_ERROR" carries; otherwise empty.
      std::string text;  ///< How it reads in a line: an Error's stack, anything else as `String(value)`.
    };

    /// Calls the event's listener, if it has one, and answers what that threw.
    std::optional<Thrown> TriggerCallbacks(const CallbackInterface& event);

   private:
    const CallbackDataManager& m_manager;
    Napi::HandleScope m_handleScope;
    Napi::CallbackScope m_callbackScope;
    Napi::Object m_global;
    std::vector<napi_value> m_arguments;  ///< Kept between calls for its capacity.
  };

 private:
  Napi::Env m_env{nullptr};
  Napi::ObjectReference m_resource;
  std::optional<Napi::AsyncContext> m_asyncContext;
  std::map<std::string, Napi::FunctionReference, std::less<>> m_listeners;
};

}  // namespace nectra
