#include "platform/desktop/linux/ChangeWatch.h"

namespace platform::desktop {
namespace {

constexpr uint32_t kStructure = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
constexpr uint8_t kError = 0;

}  // namespace

ChangeWatch::ChangeWatch(const Connection& x, const DamageLog& damage) : m_x(x), m_damage(damage) {
  // A change of the monitors comes as a ConfigureNotify of the root.
  xcb_change_window_attributes(x, x.Root(), XCB_CW_EVENT_MASK, &kStructure);
}

void ChangeWatch::Follow(xcb_window_t window) {
  const uint32_t events = kStructure | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(m_x, window, XCB_CW_EVENT_MASK, &events);
  m_changed = true;
}

bool ChangeWatch::TakeChanges() {
  ReadEvents();
  return std::exchange(m_changed, false) || !m_x.IsAlive();
}

std::unordered_set<xcb_window_t> ChangeWatch::TakeMappedFrames() {
  ReadEvents();
  return std::exchange(m_mappedFrames, {});
}

void ChangeWatch::ReadEvents() {
  while (const auto event = m_x.PollEvent()) {
    if (event->response_type != kError && !m_damage.IsNotice(*event)) m_changed = true;
    if (event->response_type == XCB_MAP_NOTIFY) {
      const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(*event);
      if (mapped.event == m_x.Root()) m_mappedFrames.insert(mapped.window);
    }
  }
}

}  // namespace platform::desktop
