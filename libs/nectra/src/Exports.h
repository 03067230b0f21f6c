#pragma once

#include <napi.h>

#include <tuple>
#include <type_traits>

#include "libs/nectra/src/Convertors.h"

/// Registers an addon. `addExports` is a `void(nectra::Exports&)` that lists the addon's own functions;
/// `on` and `getSchedulerStats` follow them.
#define NECTRA_MODULE(addExports)                                 \
  static Napi::Object Init(Napi::Env env, Napi::Object exports) { \
    return ::nectra::InitModule(env, exports, addExports);        \
  }                                                               \
  NODE_API_MODULE(NODE_GYP_MODULE_NAME, Init)

namespace nectra {

/// An addon's export table.
class Exports {
 public:
  explicit Exports(Napi::Object object) : m_object(object) {}

  /// Exports a plain function; the conversions follow from its signature. Its arguments are converted in
  /// order, and the first of a wrong type throws its TypeError at the caller before the function runs.
  template <auto Function>
  void Add(const char* name) {
    m_object.Set(name, Napi::Function::New<&Wrapper<Function>>(m_object.Env()));
  }

 private:
  template <auto Function>
  static Napi::Value Wrapper(const Napi::CallbackInfo& call) {
    return Invoke(call, Function);
  }

  template <typename Result, typename... Parameters>
  static Napi::Value Invoke(const Napi::CallbackInfo& call, Result (*function)(Parameters...)) {
    const Napi::Env env = call.Env();
    std::tuple<std::remove_cvref_t<Parameters>...> arguments{};
    [[maybe_unused]] size_t index = 0;
    std::apply(
        [&](auto&... argument) { (NativeValueConvertors::Convert(env, call[index++], argument), ...); },
        arguments);

    if constexpr (std::is_void_v<Result>) {
      std::apply(function, std::move(arguments));
      return env.Undefined();
    } else {
      return NapiValueConvertors::Convert(env, std::apply(function, std::move(arguments)));
    }
  }

  Napi::Object m_object;
};

/// Sets the runtime up on the JavaScript thread and fills `exports`. Throws in a worker thread, since all of
/// an addon's state belongs to the main one.
Napi::Object InitModule(Napi::Env env, Napi::Object exports, void (*addExports)(Exports&));

}  // namespace nectra
