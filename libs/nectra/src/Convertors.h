#pragma once

#include <napi.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "libs/nectra/src/FieldSink.h"
#include "libs/nectra/src/NapiFieldSink.h"
#include "libs/nectra/src/Record.h"
#include "platform/main-queue/include/MainQueue.h"

namespace nectra {

/// JavaScript to native. A value of the wrong type throws `Napi::TypeError`. JavaScript thread only.
struct NativeValueConvertors {
  static void Convert(Napi::Env env, const Napi::Value& value, std::string& target);
  static void Convert(Napi::Env env, const Napi::Value& value, bool& target);
  static void Convert(Napi::Env env, const Napi::Value& value, double& target);
  static void Convert(Napi::Env env, const Napi::Value& value, CallScopedBuffer<char>& target);

  /// Truncates toward zero. NaN and whatever is out of range give the smallest value.
  static void Convert(Napi::Env env, const Napi::Value& value, int64_t& target);

  /// Takes the bits of that: -1 gives the largest value, and NaN and whatever is out of `int64_t`'s range
  /// give 2^63.
  static void Convert(Napi::Env env, const Napi::Value& value, uint64_t& target);

  /// Takes the low 32 bits of that.
  template <std::integral T>
  requires(sizeof(T) == sizeof(int32_t)) static void Convert(Napi::Env env, const Napi::Value& value,
                                                             T& target) {
    int64_t number = 0;
    Convert(env, value, number);
    target = static_cast<T>(number);
  }

  /// Takes as many low bits of any number as the type holds, whether or not they name an enumerator.
  template <Enumeration T>
  static void Convert(Napi::Env env, const Napi::Value& value, T& target) {
    double number = 0;
    Convert(env, value, number);
    target = static_cast<T>(static_cast<std::underlying_type_t<T>>(Truncate(number)));
  }

  /// Takes a string, which goes through `SetValue`.
  template <StringValued T>
  static void Convert(Napi::Env env, const Napi::Value& value, T& target) {
    std::string text;
    Convert(env, value, text);
    target.SetValue(text);
  }

  template <typename T>
  static void Convert(Napi::Env env, const Napi::Value& value, std::vector<T>& target) {
    Require(env, value.IsArray(), "Array");
    const auto array = value.As<Napi::Array>();
    for (uint32_t index = 0, length = array.Length(); index < length; ++index) {
      Convert(env, array.Get(index), target.emplace_back());
    }
  }

  template <Record T>
  static void Convert(Napi::Env env, const Napi::Value& value, T& target) {
    const Napi::Object object = value.ToObject();
    T::VisitFields(target, [&](const char* name, auto& field) { Convert(env, object.Get(name), field); });
  }

 private:
  static void Require(Napi::Env env, bool matches, const char* typeName);
  static int64_t Truncate(double number);
};

/// Native to JavaScript. JavaScript thread only. Lists, maps and records are taken apart by `SendValue`
/// and put together again by `NapiFieldSink`, which makes each value inside them here, so that events and
/// results follow the same rules.
struct NapiValueConvertors {
  static Napi::Value Convert(Napi::Env env, std::string_view text);
  static Napi::Value Convert(Napi::Env env, const CallScopedBuffer<char>& bytes);

  static Napi::Value Convert(Napi::Env env, std::same_as<bool> auto flag) {
    platform::main_queue::RequireMainThread();
    return Napi::Boolean::New(env, flag);
  }

  static Napi::Value Convert(Napi::Env env, Number auto number) {
    platform::main_queue::RequireMainThread();
    return Napi::Number::New(env, static_cast<double>(number));
  }

  template <typename T>
  requires(kIsList<T> || kIsMap<T> || Record<T>) static Napi::Value Convert(Napi::Env env, const T& value) {
    std::vector<napi_value> result;
    NapiFieldSink sink(env, result);
    SendValue(sink, value);
    return {env, result.front()};
  }
};

}  // namespace nectra
