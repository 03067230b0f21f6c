// Most window managers lift the active full-screen window over every layer that a client can ask for. The one
// thing that they keep above it is its own dialogs, so the window poses as one for as long as it has to.

#include "platform/desktop/include/FullScreenCompanion.h"

#include "platform/desktop/include/Accessibility.h"
#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/EventSource.h"

namespace platform::desktop {
namespace {

class X11FullScreenCompanion final : public FullScreenCompanion {
 public:
  X11FullScreenCompanion(std::unique_ptr<Connection> x, WindowId id) : m_x(std::move(x)), m_id(id) {
    // The root's properties name the active window and the stacking order, which full screen changes.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(*m_x, m_x->Root(), XCB_CW_EVENT_MASK, &events);
    m_x->Sync();
    Update();
  }

  ~X11FullScreenCompanion() override { Accompany(XCB_NONE); }

 private:
  void HandlePending() {
    bool isStale = false;
    while (m_x->PollEvent()) isStale = true;
    if (isStale) Update();
  }

  void Update() {
    const WindowId focused = FocusedWindow().value_or(0);
    if (NeedsCompany(focused)) {
      Accompany(focused);
    } else if (!NeedsCompany(m_accompanied)) {
      Accompany(XCB_NONE);
    }
  }

  bool NeedsCompany(WindowId other) const {
    const auto window = DescribeWindow(other);
    return window && window->isFullScreen && window->IsOnScreen() && !BelongsToOurWindow(other);
  }

  /// Two windows must never be each other's dialogs.
  bool BelongsToOurWindow(xcb_window_t window) const {
    constexpr int kMaxDepth = 16;
    for (int depth = 0; window != XCB_NONE && window != m_id && depth < kMaxDepth; ++depth) {
      window = ParentOf(window);
    }
    return window != XCB_NONE;
  }

  xcb_window_t ParentOf(xcb_window_t dialog) const {
    return m_x->GetProperty(dialog, XCB_ATOM_WM_TRANSIENT_FOR).Word().value_or(XCB_NONE);
  }

  void Accompany(xcb_window_t other) {
    if (other == m_accompanied) return;
    if (m_accompanied == XCB_NONE) m_ownParent = ParentOf(m_id);
    const xcb_window_t parent = other != XCB_NONE ? other : m_ownParent;
    if (parent != XCB_NONE) {
      m_x->SetProperty(m_id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, {&parent, 1});
    } else {
      xcb_delete_property(*m_x, m_id, XCB_ATOM_WM_TRANSIENT_FOR);
    }

    // A dialog is minimised along with its parent, which nobody meant for this window.
    if (IsMinimized(std::exchange(m_accompanied, other)) && IsMinimized(m_id)) xcb_map_window(*m_x, m_id);
    m_x->Sync();
  }

  static bool IsMinimized(WindowId id) {
    const auto window = DescribeWindow(id);
    return window && window->isMinimized;
  }

  const std::unique_ptr<Connection> m_x;
  const WindowId m_id;
  xcb_window_t m_accompanied = XCB_NONE;
  xcb_window_t m_ownParent = XCB_NONE;  ///< Whose dialog the window really is.
  EventSource m_source{[this] { HandlePending(); }};
};

}  // namespace

std::unique_ptr<FullScreenCompanion> FullScreenCompanion::Create(WindowId id) {
  auto x = Connection::Open();
  return x ? std::make_unique<X11FullScreenCompanion>(std::move(x), id) : nullptr;
}

}  // namespace platform::desktop
