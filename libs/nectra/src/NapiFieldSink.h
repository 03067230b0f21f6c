#pragma once

#include <napi.h>

#include <vector>

#include "libs/nectra/src/FieldSink.h"

namespace nectra {

/// Makes JavaScript values of what it is handed, through `NapiValueConvertors`, and appends each value that
/// stands on its own to a list: the listener's arguments, or the one result of a call. JavaScript thread.
class NapiFieldSink final : public FieldSink {
 public:
  NapiFieldSink(Napi::Env env, std::vector<napi_value>& values) : m_env(env), m_values(values) {}

  void String(std::string_view text) override;
  void Integer(int64_t number) override;
  void Double(double number) override;
  void Boolean(bool flag) override;
  void Enumeration(int64_t value) override;
  void Bytes(std::span<const char> bytes) override;
  void BeginRecord() override;
  void FieldName(const char* name) override;
  void EndRecord() override { m_open.pop_back(); }
  void BeginList(size_t size) override;
  void EndList() override { m_open.pop_back(); }
  void BeginMap(size_t size) override;
  void EndMap() override { m_open.pop_back(); }

 private:
  enum class Kind { kRecord, kList, kMap };

  /// A record, list or map that is being filled.
  struct Open {
    Napi::Object object;
    Kind kind;
    const char* name = nullptr;  ///< The record's field to come.
    uint32_t index = 0;          ///< The list's element to come.
    napi_value key = nullptr;    ///< The map's key that awaits its value.
  };

  void Place(Napi::Value value);
  void Begin(Napi::Object object, Kind kind);

  Napi::Env m_env;
  std::vector<napi_value>& m_values;
  std::vector<Open> m_open;
};

}  // namespace nectra
