#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "libs/nectra/src/FieldSink.h"
#include "libs/nectra/src/Lifetime.h"

namespace nectra {

/// Something that happened, on its way to JavaScript. Declare one with `NECTRA_EVENT`. Nothing here needs
/// Node, so code that emits events can be built and tested without it.
class CallbackInterface {
 public:
  CallbackInterface() { m_cbId.fetch_add(1, std::memory_order_relaxed); }
  /// A copy is bound as the original is, but queued nowhere. It is not counted: `Emit` moves an event into
  /// one.
  CallbackInterface(const CallbackInterface& other) : m_life(other.m_life), m_endsLife(other.m_endsLife) {}
  CallbackInterface& operator=(const CallbackInterface& other) {
    if (this != &other) {
      m_life = other.m_life;
      m_endsLife = other.m_endsLife;
    }
    return *this;
  }
  virtual ~CallbackInterface() = default;

  /// How many events of this addon were ever made. Any thread.
  static inline constinit std::atomic<uint64_t> m_cbId = 0;

  /// The name that JavaScript listens for. It is a literal, so it outlives the event.
  virtual std::string_view Name() const = 0;

  /// Whether JavaScript may miss it without knowing less (`NECTRA_FRAME_EVENT`).
  virtual bool MayBeDropped() const { return false; }

  /// Hands the fields to `sink` in their order, which is the order of the listener's arguments.
  virtual void SendFields(FieldSink& sink) const = 0;

  /// Before `Emit`. Binds the event to `life`: it is dropped at delivery if `life` has ended by then. An
  /// event that `endsLife` ends it as it is delivered, so that what was emitted after it is dropped.
  void BindTo(std::shared_ptr<Lifetime> life, bool endsLife = false) {
    m_life = std::move(life);
    m_endsLife = endsLife;
  }

  /// JavaScript thread, at delivery. Whether the event is delivered; it ends its life if it was so bound.
  bool TakeTurn() {
    if (!m_life) return true;
    if (m_life->HasEnded()) return false;
    if (m_endsLife) m_life->End();
    return true;
  }

 private:
  friend class EventQueue;
  CallbackInterface* m_older = nullptr;
  std::shared_ptr<Lifetime> m_life;
  bool m_endsLife = false;
};

}  // namespace nectra
