#pragma once

#include <cstddef>

#include "libs/nectra/src/Fields.h"

/// Declares a plain struct that JavaScript sees as an object with one property per field, in this order:
///
///     NECTRA_RECORD(Dns, (std::string, domain), (std::string, ip));
///
/// A type with a comma in it needs an alias. Nothing here depends on Node, so any code may use a record.
#define NECTRA_RECORD(Name, ...)                              \
  struct Name {                                               \
    NECTRA_FOR_EACH_FIELD(NECTRA_RECORD_MEMBER, __VA_ARGS__)  \
    bool operator==(const Name&) const = default;             \
    static void VisitFields(auto& record, auto&& visit) {     \
      NECTRA_FOR_EACH_FIELD(NECTRA_RECORD_VISIT, __VA_ARGS__) \
    }                                                         \
  }

#define NECTRA_RECORD_MEMBER(Type, name) Type name{};
#define NECTRA_RECORD_VISIT(Type, name) visit(#name, record.name);

struct napi_value__;  // NOLINT(bugprone-reserved-identifier): the name is Node-API's

namespace nectra {

/// A view of a JavaScript Buffer's own bytes, lent for one call on the JavaScript thread: it is valid only
/// there and until that call returns. To hold on to the Buffer, make a `RetainedBuffer` of it.
template <typename T>
struct CallScopedBuffer {
  T* data = nullptr;
  size_t length = 0;
  napi_value__* value = nullptr;

  bool operator==(const CallScopedBuffer&) const = default;
};

}  // namespace nectra
