#include "platform/desktop/linux/ChangeWatch.h"

#include <xcb/shape.h>
#include <xcb/xfixes.h>

namespace platform::desktop {
namespace {

constexpr uint32_t kStructure = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
constexpr uint8_t kError = 0;
constexpr uint8_t kSentByClient = 0x80;
/// Windows whose properties are worth describing again one by one rather than all with the others.
constexpr size_t kMostPropertiesChanged = 32;

}  // namespace

ChangeWatch::ChangeWatch(const Connection& x, DamageLog& damage) : m_x(x), m_damage(damage) {
  // A change of the monitors comes as a ConfigureNotify of the root.
  xcb_change_window_attributes(x, x.Root(), XCB_CW_EVENT_MASK, &kStructure);
  if (x.SpeaksXFixes()) {
    xcb_xfixes_select_selection_input(x, x.Root(), x.GetAtoms().compositorSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  }
}

void ChangeWatch::Follow(xcb_window_t window) {
  const uint32_t events = kStructure | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(m_x, window, XCB_CW_EVENT_MASK, &events);
  if (m_x.Has(xcb_shape_id)) xcb_shape_select_input(m_x, window, true);
  m_isAllChanged = true;
  ++m_changes;
}

DesktopChanges ChangeWatch::TakeChanges() {
  ReadEvents();
  DesktopChanges changes{.isAll = std::exchange(m_isAllChanged, false) || !m_x.IsAlive()};
  if (!changes.isAll) changes.redescribed.assign(m_propertiesChanged.begin(), m_propertiesChanged.end());
  m_propertiesChanged.clear();
  return changes;
}

uint64_t ChangeWatch::Changes() {
  ReadEvents();
  return m_changes;
}

std::unordered_set<xcb_window_t> ChangeWatch::TakeMappedFrames() {
  ReadEvents();
  return std::exchange(m_mappedFrames, {});
}

std::unordered_map<xcb_window_t, std::vector<Rect>> ChangeWatch::TakePlacedFrames() {
  ReadEvents();
  return std::exchange(m_placedFrames, {});
}

void ChangeWatch::ReadEvents() {
  while (const auto event = m_x.PollEvent()) {
    if (m_damage.IsNotice(*event)) {
      m_damage.Note(*event);
    } else if ((event->response_type & ~kSentByClient) == XCB_PROPERTY_NOTIFY) {
      // A property tells nothing of where a window is, what shape it has or whether it is mapped, and
      // changes the description of that window alone.
      const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
      if (changed.window == m_x.Root() || m_propertiesChanged.size() >= kMostPropertiesChanged) {
        m_isAllChanged = true;
      } else {
        m_propertiesChanged.insert(changed.window);
      }
    } else if (event->response_type != kError) {
      m_isAllChanged = true;
      ++m_changes;
    }
    if (event->response_type == XCB_MAP_NOTIFY) {
      const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(*event);
      if (mapped.event == m_x.Root()) m_mappedFrames.insert(mapped.window);
    }
    if (event->response_type == XCB_CONFIGURE_NOTIFY) {
      const auto& placed = reinterpret_cast<const xcb_configure_notify_event_t&>(*event);
      if (placed.event == m_x.Root() && placed.window != m_x.Root()) {
        const int border = placed.border_width;
        m_placedFrames[placed.window].push_back(
            {placed.x, placed.y, placed.width + 2 * border, placed.height + 2 * border});
      }
    }
  }
}

}  // namespace platform::desktop
