#include "platform/desktop/include/WindowStyling.h"

#include <xcb/xfixes.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/desktop/include/Windows.h"
#include "platform/desktop/linux/Resource.h"
#include "platform/desktop/linux/Shape.h"
#include "platform/desktop/linux/WindowTree.h"

namespace platform::desktop {
namespace {

/// The window manager answers no request, but it takes them in order. So once it has resized a spare window,
/// it has dealt with all that came before.
void AwaitWindowManager(const Connection& x) {
  using namespace std::chrono_literals;
  const OwnWindow spare(x);
  xcb_create_window(x, XCB_COPY_FROM_PARENT, spare, x.Root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  SetBounds(x, spare, {0, 0, 2, 2});
  for (const auto deadline = std::chrono::steady_clock::now() + 500ms;
       std::chrono::steady_clock::now() < deadline;) {
    const auto geometry = x.Ask(xcb_get_geometry_reply, xcb_get_geometry(x, spare)).Get();
    if (!geometry || geometry->width == 2) return;
    std::this_thread::sleep_for(500us);
  }
}

/// A window that is not shown states its wishes in its own properties, which are read when it appears.
bool IsWithdrawn(WindowId id) {
  const auto window = DescribeWindow(id);
  return window && !window->isManaged;
}

void SetState(WindowId id, xcb_atom_t Atoms::*which, bool on) {
  const auto x = Connection::Shared();
  if (!x) return;
  const Atoms& atoms = x->GetAtoms();
  if (IsWithdrawn(id)) {
    const Property property = x->GetProperty(id, atoms.netWmState);
    std::vector<uint32_t> states(property.Words().begin(), property.Words().end());
    std::erase(states, atoms.*which);
    if (on) states.push_back(atoms.*which);
    x->SetProperty(id, atoms.netWmState, XCB_ATOM_ATOM, states);
  }
  x->TellWindowManager(id, atoms.netWmState, {on, atoms.*which, XCB_NONE, kOnBehalfOfUser});
  AwaitWindowManager(*x);
}

bool HasStaticGravity(const Connection& x, xcb_window_t window) {
  constexpr size_t kGravityWord = 17;
  const Property hints = x.GetProperty(window, XCB_ATOM_WM_NORMAL_HINTS);
  return hints.Words().size() > kGravityWord && hints.Words()[kGravityWord] == XCB_GRAVITY_STATIC;
}

void AskToRestack(const Connection& x, xcb_window_t window, xcb_window_t justAbove) {
  x.TellWindowManager(window, x.GetAtoms().netRestackWindow,
                      {kOnBehalfOfUser, justAbove, XCB_STACK_MODE_ABOVE});
}

}  // namespace

bool IsKeptAbove(WindowId id) {
  const auto x = Connection::Shared();
  return x && x->GetProperty(id, x->GetAtoms().netWmState).Contains(x->GetAtoms().stateAbove);
}

void SetKeptAbove(WindowId id, bool above) { SetState(id, &Atoms::stateAbove, above); }

bool IsOnAllDesktops(WindowId id) {
  const auto x = Connection::Shared();
  return x && x->GetProperty(id, x->GetAtoms().netWmDesktop).Word() == kAllDesktops;
}

void SetOnAllDesktops(WindowId id, bool onAll) {
  const auto x = Connection::Shared();
  if (!x) return;
  const Atoms& atoms = x->GetAtoms();
  const uint32_t desktop =
      onAll ? kAllDesktops : x->GetProperty(x->Root(), atoms.netCurrentDesktop).Word().value_or(0);
  if (IsWithdrawn(id)) x->SetProperty(id, atoms.netWmDesktop, XCB_ATOM_CARDINAL, {&desktop, 1});
  x->TellWindowManager(id, atoms.netWmDesktop, {desktop, kOnBehalfOfUser});
  AwaitWindowManager(*x);
}

void SetFullScreen(WindowId id, bool fullScreen) { SetState(id, &Atoms::stateFullscreen, fullScreen); }

void SetWindowFrame(WindowId id, const Rect& frame) {
  const auto x = Connection::Shared();
  const auto window = DescribeWindow(id);
  if (!x || !window || frame.IsEmpty()) return;
  if (!window->isManaged) {
    SetBounds(*x, id, frame);
    x->Sync();
    return;
  }

  // The request sizes what is inside the decoration. It places the decoration's corner, except for a window
  // that is always placed by its inside: some window managers would shift that one back later.
  const auto inside = x->Ask(xcb_get_geometry_reply, xcb_get_geometry(*x, id)).Get();
  const auto inset =
      x->Ask(xcb_translate_coordinates_reply, xcb_translate_coordinates(*x, id, window->frame, 0, 0)).Get();
  if (!inside || !inset) return;
  const bool isStatic = HasStaticGravity(*x, id);
  const uint32_t gravity = isStatic ? XCB_GRAVITY_STATIC : XCB_GRAVITY_NORTH_WEST;
  const uint32_t left = frame.x + (isStatic ? inset->dst_x : 0);
  const uint32_t top = frame.y + (isStatic ? inset->dst_y : 0);
  const uint32_t width = std::max(frame.width - (window->bounds.width - inside->width), 1);
  const uint32_t height = std::max(frame.height - (window->bounds.height - inside->height), 1);
  constexpr uint32_t kAllFourValues = 0xF00;
  x->TellWindowManager(id, x->GetAtoms().netMoveresizeWindow,
                       {gravity | kAllFourValues | kOnBehalfOfUser << 12, left, top, width, height});
  AwaitWindowManager(*x);
}

void HideWindowButtons(WindowId id) {
  const auto x = Connection::Shared();
  if (!x) return;
  const xcb_atom_t name = x->GetAtoms().motifWmHints;
  const Property property = x->GetProperty(id, name);
  std::vector<uint32_t> hints(property.Words().begin(), property.Words().end());
  hints.resize(5);

  // The functions are a list of those allowed or, together with `kAll`, of those barred.
  constexpr uint32_t kStatesFunctions = 1, kAll = 1, kResizeAndMove = 0x06;
  uint32_t& flags = hints[0];
  uint32_t& functions = hints[1];
  if (!(flags & kStatesFunctions)) functions = kAll;
  functions = (functions & kAll ? ~functions : functions) & kResizeAndMove;
  flags |= kStatesFunctions;
  x->SetProperty(id, name, name, hints);
}

void OrderWindowAbove(WindowId id, WindowId other) {
  const auto x = Connection::Shared();
  const auto window = DescribeWindow(id);
  const auto sibling = DescribeWindow(other);
  if (!x || !window || (other != 0 && !sibling) || id == other) return;

  if (!window->isManaged) {
    StackAbove(*x, window->frame, sibling ? sibling->frame : 0);
    x->Sync();
    return;
  }

  // Some window managers disregard the sibling and bring the window to the front. Those that lay above the
  // sibling are therefore put back on top, one after the other, which changes nothing with the others.
  const Property stacking = x->GetProperty(x->Root(), x->GetAtoms().netClientListStacking);
  const auto backToFront = stacking.Words();
  AskToRestack(*x, id, other);
  xcb_window_t previous = id;
  for (const xcb_window_t above : std::span(std::ranges::find(backToFront, other), backToFront.end())) {
    if (above != other && above != id) AskToRestack(*x, above, std::exchange(previous, above));
  }
  AwaitWindowManager(*x);
}

void SetCursorVisible(bool visible) {
  // The server counts for each connection, and shows the cursor again when that one closes.
  const auto x = Connection::Shared();
  if (!x || !x->Has(xcb_xfixes_id)) return;
  x->Ask(xcb_xfixes_query_version_reply, xcb_xfixes_query_version(*x, XCB_XFIXES_MAJOR_VERSION, 0));
  x->Succeeded((visible ? xcb_xfixes_show_cursor_checked : xcb_xfixes_hide_cursor_checked)(*x, x->Root()));
}

}  // namespace platform::desktop
