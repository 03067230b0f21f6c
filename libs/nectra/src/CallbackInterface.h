#pragma once

#include <string_view>

#include "libs/nectra/src/FieldSink.h"

namespace nectra {

/// Something that happened, on its way to JavaScript. Declare one with `NECTRA_EVENT`. Nothing here needs
/// Node, so code that emits events can be built and tested without it.
class CallbackInterface {
 public:
  virtual ~CallbackInterface() = default;

  /// The name that JavaScript listens for. It is a literal, so it outlives the event.
  virtual std::string_view Name() const = 0;

  /// Hands the fields to `sink` in their order, which is the order of the listener's arguments.
  virtual void SendFields(FieldSink& sink) const = 0;

 private:
  friend class EventQueue;
  CallbackInterface* m_older = nullptr;
};

}  // namespace nectra
