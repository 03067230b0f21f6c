#pragma once

#include <xcb/xcb.h>

// Every atom that the service uses, interned in one round trip when a connection opens.
#define HALVORAN_DESKTOP_ATOMS(ATOM)                       \
  ATOM(utf8String, "UTF8_STRING")                          \
  ATOM(wmState, "WM_STATE")                                \
  ATOM(motifWmHints, "_MOTIF_WM_HINTS")                    \
  ATOM(netActiveWindow, "_NET_ACTIVE_WINDOW")              \
  ATOM(netCurrentDesktop, "_NET_CURRENT_DESKTOP")          \
  ATOM(netClientListStacking, "_NET_CLIENT_LIST_STACKING") \
  ATOM(netMoveresizeWindow, "_NET_MOVERESIZE_WINDOW")      \
  ATOM(netSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK")   \
  ATOM(netRestackWindow, "_NET_RESTACK_WINDOW")            \
  ATOM(netWorkarea, "_NET_WORKAREA")                       \
  ATOM(netWmDesktop, "_NET_WM_DESKTOP")                    \
  ATOM(netWmIcon, "_NET_WM_ICON")                          \
  ATOM(netWmName, "_NET_WM_NAME")                          \
  ATOM(netWmPid, "_NET_WM_PID")                            \
  ATOM(netWmWindowOpacity, "_NET_WM_WINDOW_OPACITY")       \
  ATOM(netWmState, "_NET_WM_STATE")                        \
  ATOM(stateAbove, "_NET_WM_STATE_ABOVE")                  \
  ATOM(stateBelow, "_NET_WM_STATE_BELOW")                  \
  ATOM(stateFullscreen, "_NET_WM_STATE_FULLSCREEN")        \
  ATOM(stateHidden, "_NET_WM_STATE_HIDDEN")                \
  ATOM(netWmWindowType, "_NET_WM_WINDOW_TYPE")             \
  ATOM(typeDesktop, "_NET_WM_WINDOW_TYPE_DESKTOP")         \
  ATOM(typeDialog, "_NET_WM_WINDOW_TYPE_DIALOG")           \
  ATOM(typeDock, "_NET_WM_WINDOW_TYPE_DOCK")               \
  ATOM(typeNormal, "_NET_WM_WINDOW_TYPE_NORMAL")           \
  ATOM(typeNotification, "_NET_WM_WINDOW_TYPE_NOTIFICATION")

namespace platform::desktop {

/// The `_NET_WM_DESKTOP` of a window that is on every desktop.
inline constexpr uint32_t kAllDesktops = 0xFFFFFFFF;

/// Window managers obey a request on the user's behalf, where they may overrule an application's.
inline constexpr uint32_t kOnBehalfOfUser = 2;

struct Atoms {
#define HALVORAN_DECLARE_ATOM(member, name) xcb_atom_t member = XCB_NONE;
  HALVORAN_DESKTOP_ATOMS(HALVORAN_DECLARE_ATOM)
#undef HALVORAN_DECLARE_ATOM

  /// The selection that a running compositor owns; its name depends on the screen.
  xcb_atom_t compositorSelection = XCB_NONE;
};

}  // namespace platform::desktop
