#include "platform/desktop/linux/ChangeWatch.h"

#include <xcb/shape.h>
#include <xcb/xfixes.h>

namespace platform::desktop {
namespace {

constexpr uint32_t kStructure = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
constexpr uint8_t kError = 0;
constexpr uint8_t kSentByClient = 0x80;

}  // namespace

ChangeWatch::ChangeWatch(const Connection& x, DamageLog& damage) : m_x(x), m_damage(damage) {
  if (x.Has(xcb_shape_id)) {
    m_shapeNoticeType = xcb_get_extension_data(x, &xcb_shape_id)->first_event + XCB_SHAPE_NOTIFY;
  }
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
  m_changedFrames.frames.insert(window);
}

DesktopChanges ChangeWatch::TakeChanges() {
  ReadEvents();
  DesktopChanges changes{.isAll = std::exchange(m_isAllChanged, false) || !m_x.IsAlive(),
                         .isAnyMapped = std::exchange(m_isAnyMapped, false)};
  changes.redescribed.assign(m_propertiesChanged.begin(), m_propertiesChanged.end());
  m_propertiesChanged.clear();
  changes.moved.assign(m_moved.begin(), m_moved.end());
  m_moved.clear();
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

ChangeWatch::ChangedFrames ChangeWatch::TakeChangedFrames() {
  ReadEvents();
  return std::exchange(m_changedFrames, {});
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
      if (changed.window == m_x.Root()) {
        m_isAllChanged = true;
      } else {
        m_propertiesChanged.insert(changed.window);
      }
    } else if (event->response_type != kError) {
      ++m_changes;
      NoteChangedFrame(*event);
      if (!IsMove(*event)) m_isAllChanged = true;
    }
    if (event->response_type == XCB_MAP_NOTIFY) {
      const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(*event);
      if (mapped.event == m_x.Root()) {
        m_mappedFrames.insert(mapped.window);
        m_isAnyMapped = true;
      }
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

bool ChangeWatch::IsMove(const xcb_generic_event_t& event) {
  if (event.response_type == XCB_DESTROY_NOTIFY) {
    m_below.erase(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
  }
  if ((event.response_type & ~kSentByClient) != XCB_CONFIGURE_NOTIFY) return false;
  const auto& placed = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
  // Within a frame, or a window manager's word to a client of where it lies: the lists take a frame's place
  // from the root's own notice.
  if (placed.event != m_x.Root()) return true;
  if (event.response_type != XCB_CONFIGURE_NOTIFY || placed.window == m_x.Root()) return false;
  // Any change of the stacking tells of at least one window that lies on another than it did; the first word
  // of a window is taken for one.
  const auto [below, isNew] = m_below.try_emplace(placed.window, placed.above_sibling);
  if (isNew || std::exchange(below->second, placed.above_sibling) != placed.above_sibling) return false;
  const int border = placed.border_width;
  m_moved.insert_or_assign(placed.window,
                           Rect{placed.x, placed.y, placed.width + 2 * border, placed.height + 2 * border});
  return true;
}

void ChangeWatch::NoteChangedFrame(const xcb_generic_event_t& event) {
  // Each of these tells of a `window` that `event`, its parent or itself, hears of.
  const auto ofChild = [&](const auto& notice) {
    if (notice.event != m_x.Root()) return;  // within a frame, which changes its pixels at most
    if (notice.window == m_x.Root()) {
      m_changedFrames.isEvery = true;  // the screen's size
    } else {
      m_changedFrames.frames.insert(notice.window);
    }
  };
  const uint8_t type = event.response_type & ~kSentByClient;
  switch (type) {
    case XCB_CREATE_NOTIFY: return;  // nothing to know of before it is mapped
    case XCB_MAP_NOTIFY: return ofChild(reinterpret_cast<const xcb_map_notify_event_t&>(event));
    case XCB_UNMAP_NOTIFY: return ofChild(reinterpret_cast<const xcb_unmap_notify_event_t&>(event));
    case XCB_DESTROY_NOTIFY: return ofChild(reinterpret_cast<const xcb_destroy_notify_event_t&>(event));
    case XCB_CONFIGURE_NOTIFY: return ofChild(reinterpret_cast<const xcb_configure_notify_event_t&>(event));
    case XCB_REPARENT_NOTIFY: return ofChild(reinterpret_cast<const xcb_reparent_notify_event_t&>(event));
    case XCB_GRAVITY_NOTIFY: return ofChild(reinterpret_cast<const xcb_gravity_notify_event_t&>(event));
    case XCB_CIRCULATE_NOTIFY: return ofChild(reinterpret_cast<const xcb_circulate_notify_event_t&>(event));
    default:
      if (m_shapeNoticeType != 0 && type == m_shapeNoticeType) {
        m_changedFrames.frames.insert(
            reinterpret_cast<const xcb_shape_notify_event_t&>(event).affected_window);
      } else {
        m_changedFrames.isEvery = true;  // such as a compositor that has come or gone
      }
  }
}

}  // namespace platform::desktop
