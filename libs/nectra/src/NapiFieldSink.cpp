#include "libs/nectra/src/NapiFieldSink.h"

#include "libs/nectra/src/Convertors.h"

namespace nectra {

void NapiFieldSink::String(std::string_view text) { Place(NapiValueConvertors::Convert(m_env, text)); }
void NapiFieldSink::Integer(int64_t number) { Place(NapiValueConvertors::Convert(m_env, number)); }
void NapiFieldSink::Double(double number) { Place(NapiValueConvertors::Convert(m_env, number)); }
void NapiFieldSink::Boolean(bool flag) { Place(NapiValueConvertors::Convert(m_env, flag)); }
void NapiFieldSink::Enumeration(int64_t value) { Place(NapiValueConvertors::Convert(m_env, value)); }

void NapiFieldSink::Bytes(std::span<const char> bytes) {
  Place(NapiValueConvertors::Convert(m_env,
                                     CallScopedBuffer<char>{const_cast<char*>(bytes.data()), bytes.size()}));
}

void NapiFieldSink::BeginRecord() { Begin(Napi::Object::New(m_env), Kind::kRecord); }
void NapiFieldSink::FieldName(const char* name) { m_open.back().name = name; }
void NapiFieldSink::BeginList(size_t size) { Begin(Napi::Array::New(m_env, size), Kind::kList); }
void NapiFieldSink::BeginMap(size_t /*size*/) { Begin(Napi::Object::New(m_env), Kind::kMap); }

void NapiFieldSink::Begin(Napi::Object object, Kind kind) {
  Place(object);
  m_open.push_back({.object = object, .kind = kind});
}

void NapiFieldSink::Place(Napi::Value value) {
  if (m_open.empty()) {
    m_values.push_back(value);
    return;
  }
  Open& open = m_open.back();
  switch (open.kind) {
    case Kind::kRecord: open.object.Set(open.name, value); break;
    case Kind::kList: open.object.Set(open.index++, value); break;
    case Kind::kMap:
      if (open.key == nullptr) {
        open.key = value;
      } else {
        open.object.Set(Napi::Value(m_env, std::exchange(open.key, nullptr)), value);
      }
      break;
  }
}

}  // namespace nectra
