#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"
#include "addons/halvoran-remotewindowmanager/src/NotifierProxy.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Keeps what JavaScript has registered. An id stays with its first registration until that is revoked, and
/// revoking an unknown one does nothing. JavaScript thread only.
class WindowManager {
 public:
  WindowManager();

  void RegisterWindowEventObserver(uint64_t windowId, uint64_t pid);
  void RevokeWindowEventObserver(uint64_t windowId);

  /// The tracker follows its window only while that also has an event observer. `note` is only logged.
  void RegisterMouseTrackingObserver(uint64_t windowId, int64_t note);
  void RevokeMouseTrackingObserver(uint64_t windowId);

  void RegisterDesktopMouseTrackingObserver(uint64_t displayId);
  void RevokeDesktopMouseTrackingObserver(uint64_t displayId);

  bool registerHotKeyObserver(const KeyModifiers& modifiers, int key);
  void unregisterHotKeyObserver(const KeyModifiers& modifiers, int key);

  /// What the window module offers, added to `windowIds`.
  void GetWindowList(std::vector<uint64_t>& windowIds);
  WindowRect GetWindowRect(uint64_t windowId);
  bool IsWindowFullScreen(uint64_t windowId);
  void ActiveWindow(uint64_t windowId);
  void SetIgnoreMouseEvents(uint64_t windowId, bool ignore);
  void ShowCursor(bool show);

 private:
  void onWindowRectChanged(uint64_t windowId, const WindowRect& rect);
  void onWindowObserverCreate(uint64_t windowId, uint64_t pid);

  /// On the hot keys' thread.
  static void onHotKeyEvent(const KeyModifiers& modifiers, int key, HotKeyState state);

  std::unique_ptr<ICursorManager> m_cursorManager;
  std::unique_ptr<IRemoteWindowMoudle> m_windowModule;
  std::unique_ptr<IDesktopMoudle> m_desktopModule;
  std::unique_ptr<IHotKey> m_hotKey;
  std::map<uint64_t, std::unique_ptr<IWindowObserver>> m_windowObservers;
  std::map<uint64_t, std::unique_ptr<IMouseTracker>> m_windowTrackers;
  std::map<uint64_t, std::unique_ptr<IMouseTracker>> m_desktopTrackers;
  /// Last, so that nothing is told of a half-gone manager.
  const NotifierProxy::Registration m_notifierRegistration;
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
