#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "libs/nectra/src/CallbackInterface.h"
#include "libs/nectra/src/FieldSink.h"
#include "libs/nectra/src/Fields.h"
#include "libs/nectra/src/Outbox.h"

/// Declares an event: its class, its name in JavaScript, and its fields, which are the listener's arguments.
///
///     NECTRA_EVENT(Callback_userJoin, "USER_JOIN", (std::string, uid), (int64_t, elapsed));
///
///     Callback_userJoin().set_uid(uid).set_elapsed(elapsed).Emit();
///
/// `Emit` may be called on any thread. It moves the fields into the addon's outbox and returns at once.
/// Nothing here needs Node: the fields become JavaScript values on the JavaScript thread, when delivered.
#define NECTRA_EVENT(Class, eventName, ...) NECTRA_EVENT_OF_KIND(false, Class, eventName, __VA_ARGS__)

/// Declares an event of which JavaScript may miss some without knowing less, such as one for each frame: the
/// next one tells what a missed one told. A full outbox drops these long before any other.
#define NECTRA_FRAME_EVENT(Class, eventName, ...) NECTRA_EVENT_OF_KIND(true, Class, eventName, __VA_ARGS__)

#define NECTRA_EVENT_OF_KIND(mayBeDropped, Class, eventName, ...)                \
  class Class final : public ::nectra::CallbackInterface {                       \
    using Self = Class;                                                          \
    NECTRA_FOR_EACH_FIELD(NECTRA_EVENT_MEMBER, __VA_ARGS__)                      \
                                                                                 \
   public:                                                                       \
    NECTRA_FOR_EACH_FIELD(NECTRA_EVENT_ACCESSORS, __VA_ARGS__)                   \
    void Emit() { ::nectra::Emit(std::make_unique<Self>(std::move(*this))); }    \
    std::string_view Name() const override { return eventName; }                 \
    bool MayBeDropped() const override { return mayBeDropped; }                  \
    void SendFields([[maybe_unused]] ::nectra::FieldSink& sink) const override { \
      NECTRA_FOR_EACH_FIELD(NECTRA_EVENT_FIELD, __VA_ARGS__)                     \
    }                                                                            \
  }

#define NECTRA_EVENT_MEMBER(Type, name) Type m_##name{};
#define NECTRA_EVENT_FIELD(Type, name) ::nectra::SendValue(sink, m_##name);
#define NECTRA_EVENT_ACCESSORS(Type, name)            \
  const Type& get_##name() const { return m_##name; } \
  Self& set_##name(Type value) {                      \
    m_##name = std::move(value);                      \
    return *this;                                     \
  }
