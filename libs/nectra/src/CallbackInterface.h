#pragma once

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
  virtual ~CallbackInterface() = default;

  /// The name that JavaScript listens for. It is a literal, so it outlives the event.
  virtual std::string_view Name() const = 0;

  /// Hands the fields to `sink` in their order, which is the order of the listener's arguments.
  virtual void SendFields(FieldSink& sink) const = 0;

  /// Before `Emit`. Binds the event to `life`: it is dropped at delivery if `life` has ended by then. An event
  /// that `endsLife` ends it as it is delivered, so that what was emitted after it is dropped.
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
