// What `WindowManager` asks of the objects that face the desktop. It calls them on the JavaScript thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "addons/halvoran-remotewindowmanager/src/Records.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

class ICursorManager {
 public:
  virtual ~ICursorManager() = default;
  virtual void ShowCursor() = 0;
  virtual void HideCursor() = 0;
};

class IRemoteWindowMoudle {
 public:
  virtual ~IRemoteWindowMoudle() = default;

  /// Adds the ids of the windows that the module offers to `windowIds`.
  virtual void GetWindowList(std::vector<uint64_t>& windowIds) = 0;

  /// With its decoration; all zeros for an unknown window.
  virtual WindowRect GetWindowRect(uint64_t windowId) = 0;
  virtual bool IsWindowFullScreen(uint64_t windowId) = 0;

  /// Activates the window's application, which keeps the order of its own windows.
  virtual bool ActiveWindow(uint64_t windowId) = 0;
  virtual void SetIgnoreMouseEvents(uint64_t windowId, bool ignore) = 0;
};

class IDesktopMoudle {
 public:
  virtual ~IDesktopMoudle() = default;

  /// All zeros for an unknown display.
  virtual WindowRect GetDesktopRect(uint64_t displayId) = 0;
};

/// A hot key is a JavaScript key code and the modifiers that have to be down with it.
class IHotKey {
 public:
  using Observer = std::function<void(const KeyModifiers&, int key, HotKeyState)>;

  virtual ~IHotKey() = default;

  /// The observer may run on any thread, and must not call back.
  virtual void setHotKeyObserver(Observer observer) = 0;
  virtual bool registerHotKeyObserver(const KeyModifiers& modifiers, int key) = 0;
  virtual void unregisterHotKeyObserver(const KeyModifiers& modifiers, int key) = 0;
};

class IWindowObserver {
 public:
  virtual ~IWindowObserver() = default;
  virtual void Start(uint64_t windowId, uint64_t pid) = 0;
  virtual void Stop() = 0;
};

class IMouseTracker {
 public:
  /// Told of every position inside the rectangle.
  using Callback = std::function<void(bool inside)>;

  virtual ~IMouseTracker() = default;
  virtual void Start(const WindowRect& rect, Callback callback) = 0;
  virtual void Stop() = 0;

  /// Takes effect with the next position.
  virtual void UpdateWidowRect(const WindowRect& rect) = 0;
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
