#include "libs/nectra/src/Convertors.h"

#include <limits>

#include "platform/main-queue/include/MainQueue.h"

namespace nectra {

void NativeValueConvertors::Require(Napi::Env env, bool matches, const char* typeName) {
  if (!matches) {
    throw Napi::TypeError::New(env, std::string("Wrong type of arguments, ") + typeName + " needed");
  }
}

int64_t NativeValueConvertors::Truncate(double number) {
  constexpr double kLimit = 0x1p63;
  return number >= -kLimit && number < kLimit ? static_cast<int64_t>(number)
                                              : std::numeric_limits<int64_t>::min();
}

void NativeValueConvertors::Convert(Napi::Env env, const Napi::Value& value, std::string& target) {
  platform::main_queue::RequireMainThread();
  Require(env, value.IsString(), "string");
  target = value.As<Napi::String>().Utf8Value();
}

void NativeValueConvertors::Convert(Napi::Env env, const Napi::Value& value, bool& target) {
  platform::main_queue::RequireMainThread();
  Require(env, value.IsBoolean(), "Boolean");
  target = value.As<Napi::Boolean>().Value();
}

void NativeValueConvertors::Convert(Napi::Env env, const Napi::Value& value, double& target) {
  platform::main_queue::RequireMainThread();
  Require(env, value.IsNumber(), "number");
  target = value.As<Napi::Number>().DoubleValue();
}

void NativeValueConvertors::Convert(Napi::Env env, const Napi::Value& value, int64_t& target) {
  platform::main_queue::RequireMainThread();
  Require(env, value.IsNumber(), "integer");
  target = Truncate(value.As<Napi::Number>().DoubleValue());
}

void NativeValueConvertors::Convert(Napi::Env env, const Napi::Value& value, uint64_t& target) {
  int64_t number = 0;
  Convert(env, value, number);
  target = static_cast<uint64_t>(number);
}

void NativeValueConvertors::Convert(Napi::Env env, const Napi::Value& value, CallScopedBuffer<char>& target) {
  platform::main_queue::RequireMainThread();
  Require(env, value.IsBuffer(), "Buffer");
  void* data = nullptr;
  NAPI_THROW_IF_FAILED_VOID(env, napi_get_buffer_info(env, value, &data, &target.length));
  target.data = static_cast<char*>(data);
  target.value = value;
}

Napi::Value NapiValueConvertors::Convert(Napi::Env env, std::string_view text) {
  platform::main_queue::RequireMainThread();
  return Napi::String::New(env, text.data(), text.size());
}

Napi::Value NapiValueConvertors::Convert(Napi::Env env, const CallScopedBuffer<char>& bytes) {
  platform::main_queue::RequireMainThread();
  return Napi::Buffer<char>::Copy(env, bytes.data, bytes.length);
}

}  // namespace nectra
