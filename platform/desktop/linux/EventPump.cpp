/*
 * Keeps the handlers of event sources in one list, which each pump calls.
 */
#include "platform/desktop/include/EventPump.h"

#include "platform/desktop/linux/CallbackList.h"
#include "platform/desktop/linux/EventSource.h"

namespace platform::desktop {
namespace {

CallbackList<>& Sources() {
  // Never destroyed, so it is still there during static destruction.
  static auto& sources = *new CallbackList<>;
  return sources;
}

}  // namespace

EventSource::EventSource(std::function<void()> handlePending)
    : m_handlePending(Sources().Add(std::move(handlePending))) {}

void PumpEvents() { Sources().Call(); }

}  // namespace platform::desktop
