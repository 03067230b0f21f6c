#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "libs/nectra/src/Record.h"

namespace nectra {

/// Takes values one at a time: the fields of an event in order, or a single value. A record, a list or a map
/// comes as its Begin call, its contents, and its End call. Whoever holds a sink decides what the values
/// become: JavaScript values on the JavaScript thread, or text in a test.
class FieldSink {
 public:
  virtual void String(std::string_view text) = 0;
  virtual void Integer(int64_t number) = 0;
  /// Also takes unsigned 64-bit numbers, which `Integer` might not hold.
  virtual void Double(double number) = 0;
  virtual void Boolean(bool flag) = 0;
  virtual void Enumeration(int64_t value) = 0;
  virtual void Bytes(std::span<const char> bytes) = 0;

  /// Each field of the record follows as `FieldName` and then its value.
  virtual void BeginRecord() = 0;
  virtual void FieldName(const char* name) = 0;
  virtual void EndRecord() = 0;

  virtual void BeginList(size_t size) = 0;
  virtual void EndList() = 0;

  /// Keys and values follow in turn.
  virtual void BeginMap(size_t size) = 0;
  virtual void EndMap() = 0;

 protected:
  ~FieldSink() = default;
};

struct AnyFieldVisitor {
  void operator()(const char* /*name*/, const auto& /*field*/) const {}
};

template <typename T>
concept Record = requires(T record) {
  T::VisitFields(record, AnyFieldVisitor());
};

template <typename T>
concept Enumeration = std::is_enum_v<T>;

/// A value that JavaScript sees as a string, such as an enumeration of texts: it gives its `Text()` and takes
/// one through `SetValue`.
template <typename T>
concept StringValued = requires(T value, const T& constant, const std::string& text) {
  { constant.Text() } -> std::convertible_to<std::string_view>;
  value.SetValue(text);
};

template <typename T>
concept Number = Enumeration<T> ||(std::is_arithmetic_v<T> && !std::same_as<T, bool>);

template <typename T>
inline constexpr bool kIsList = false;
template <typename T>
inline constexpr bool kIsList<std::vector<T>> = true;

template <typename T>
inline constexpr bool kIsMap = false;
template <typename Key, typename Value>
inline constexpr bool kIsMap<std::unordered_map<Key, Value>> = true;

/// Hands `value` to `sink`, taken apart into the sink's kinds of value.
template <typename T>
void SendValue(FieldSink& sink, const T& value) {
  if constexpr (std::same_as<T, bool>) {
    sink.Boolean(value);
  } else if constexpr (Enumeration<T>) {
    sink.Enumeration(static_cast<int64_t>(value));
  } else if constexpr (std::is_floating_point_v<T> ||
                       (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t))) {
    sink.Double(static_cast<double>(value));
  } else if constexpr (std::is_integral_v<T>) {
    sink.Integer(value);
  } else if constexpr (std::convertible_to<const T&, std::string_view>) {
    sink.String(value);
  } else if constexpr (StringValued<T>) {
    sink.String(value.Text());
  } else if constexpr (std::same_as<T, CallScopedBuffer<char>>) {
    sink.Bytes({value.data, value.length});
  } else if constexpr (kIsList<T>) {
    sink.BeginList(value.size());
    for (const auto& element : value) SendValue(sink, element);
    sink.EndList();
  } else if constexpr (kIsMap<T>) {
    sink.BeginMap(value.size());
    for (const auto& [key, element] : value) {
      SendValue(sink, key);
      SendValue(sink, element);
    }
    sink.EndMap();
  } else {
    static_assert(Record<T>,
                  "a field is a number, a string, a Buffer, a list, a map, a record or string-valued");
    sink.BeginRecord();
    T::VisitFields(value, [&](const char* name, const auto& field) {
      sink.FieldName(name);
      SendValue(sink, field);
    });
    sink.EndRecord();
  }
}

}  // namespace nectra
