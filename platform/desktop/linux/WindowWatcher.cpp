// What X11 sends about a window differs between window managers, and one change comes as a burst of events.
// So an event only says that it is time to look again; notifications are the difference between two looks.

#include <algorithm>

#include "platform/base/include/ListDiff.h"
#include "platform/desktop/include/Accessibility.h"
#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/EventSource.h"

namespace platform::desktop {
namespace {

using Notices = std::vector<std::pair<WindowNotification, WindowDescription>>;

struct Look {
  std::optional<WindowDescription> watched;  ///< If it is there for the user.
  bool isWatchedPutAway = false;             ///< Its application keeps it, off the screen.
  std::vector<WindowDescription> windows;    ///< All of the application's.
  std::optional<WindowDescription> focused;  ///< If it is one of them.
};

Look LookAt(WindowId id, int32_t pid) {
  const WindowId focusedId = FocusedWindow().value_or(0);
  Look look{.watched = DescribeWindow(id)};
  if (look.watched && !look.watched->isManaged && !look.watched->IsOnScreen()) {
    look.watched.reset();
    look.isWatchedPutAway = true;
  }

  for (WindowDescription& window : ListWindows().value_or(std::vector<WindowDescription>())) {
    if (window.pid != pid) continue;
    if (window.id == focusedId) look.focused = window;
    look.windows.push_back(std::move(window));
  }
  return look;
}

void CompareWindow(const WindowDescription& before, const WindowDescription& now, Notices& notices) {
  using enum WindowNotification;
  if (now.isMinimized != before.isMinimized) {
    notices.emplace_back(now.isMinimized ? kMiniaturized : kDeminiaturized, now);
  }
  if (now.bounds.GetOrigin() != before.bounds.GetOrigin()) notices.emplace_back(kMoved, now);
  if (now.bounds.GetSize() != before.bounds.GetSize()) notices.emplace_back(kResized, now);
}

Notices Compare(const Look& before, const Look& now) {
  using enum WindowNotification;
  Notices notices;
  if (before.watched && now.watched) CompareWindow(*before.watched, *now.watched, notices);
  if (before.watched && !now.watched) {
    const bool isHidden = now.isWatchedPutAway && now.windows.empty();
    notices.emplace_back(isHidden ? kApplicationHidden : kDestroyed, *before.watched);
  }
  for (const auto& window : DiffLists(before.windows, now.windows, &WindowDescription::id).added) {
    if (window.owner != 0 && before.watched && window.owner == before.watched->id) {
      notices.emplace_back(kWindowCreated, window);
    }
    notices.emplace_back(kCreated, window);
  }

  if (!before.focused) {
    if (now.focused) notices.emplace_back(kApplicationActivated, *now.focused);
  } else if (!now.focused) {
    notices.emplace_back(kApplicationDeactivated, *before.focused);
  } else if (now.focused->id != before.focused->id) {
    notices.emplace_back(kFocusedWindowChanged, *now.focused);
  }
  return notices;
}

class X11WindowWatcher final : public WindowWatcher {
 public:
  X11WindowWatcher(std::unique_ptr<Connection> x, const WindowDescription& window, Callback callback)
      : m_x(std::move(x)),
        m_id(window.id),
        m_pid(window.pid),
        m_callback(std::make_shared<Callback>(std::move(callback))) {
    const uint32_t ofRoot = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    const uint32_t ofWindow = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(*m_x, m_x->Root(), XCB_CW_EVENT_MASK, &ofRoot);
    xcb_change_window_attributes(*m_x, m_id, XCB_CW_EVENT_MASK, &ofWindow);
    m_x->Sync();
    m_look = LookAt(m_id, m_pid);
    m_look.watched = window;  // what has changed since the caller looked is news too
  }

 private:
  /// Another window that is dragged about is the one frequent event that changes nothing for us.
  bool Matters(const xcb_generic_event_t& event) const {
    if (event.response_type != XCB_CONFIGURE_NOTIFY) return true;
    return m_look.watched &&
           reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == m_look.watched->frame;
  }

  void HandlePending() {
    if (!m_x) return;
    while (const auto event = m_x->PollEvent()) m_isStale |= Matters(*event);
    if (!m_x->IsAlive()) {
      m_x.reset();
      Report({});  // the windows have gone with their server
    } else if (std::exchange(m_isStale, false)) {
      Report(LookAt(m_id, m_pid));
    }
  }

  void Report(Look now) {
    // On its way off the screen a window is shrunk or unframed, which is no move.
    if (m_look.watched && now.watched && now.watched->presence == WindowPresence::kHidden) {
      now.watched->bounds = m_look.watched->bounds;
    }
    const Notices notices = Compare(m_look, now);
    m_look = std::move(now);

    const std::weak_ptr<Callback> whileAlive = m_callback;
    for (const auto& [notification, window] : notices) {
      if (const auto callback = whileAlive.lock()) (*callback)(notification, window);
    }
  }

  std::unique_ptr<Connection> m_x;  ///< Null once the server has gone.
  const WindowId m_id;
  const int32_t m_pid;
  const std::shared_ptr<Callback> m_callback;
  Look m_look;
  bool m_isStale = true;
  EventSource m_source{[this] { HandlePending(); }};
};

}  // namespace

std::unique_ptr<WindowWatcher> WindowWatcher::Create(const WindowDescription& window, Callback callback) {
  auto x = Connection::Open();
  if (!x) return nullptr;
  return std::make_unique<X11WindowWatcher>(std::move(x), window, std::move(callback));
}

}  // namespace platform::desktop
