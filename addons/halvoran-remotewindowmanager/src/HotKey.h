#pragma once

#include <mutex>
#include <vector>

#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"
#include "libs/halvoran-common/src/ThreadTimer.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Finds hot keys by polling the keyboard, so it takes no key away from the application that has the focus.
/// Its thread exists for as long as any is registered. Further modifiers that are down do not matter.
class HotKey final : public IHotKey {
 public:
  void setHotKeyObserver(Observer observer) override;

  /// Always true. Registering a hot key again changes nothing.
  bool registerHotKeyObserver(const KeyModifiers& modifiers, int key) override;
  void unregisterHotKeyObserver(const KeyModifiers& modifiers, int key) override;

 private:
  struct HotKeyInfo {
    KeyModifiers modifiers;
    int key = 0;
    HotKeyState state = HotKeyState::kReleased;
  };

  std::vector<HotKeyInfo>::iterator find(const KeyModifiers& modifiers, int key);
  void startListenTimer();
  void stopListenTimer();
  void onTimer();

  std::mutex m_mutex;  ///< Guards the next three. Every poll holds it, so it is never held while stopping.
  std::vector<HotKeyInfo> m_hotKeys;
  Observer m_observer;
  int64_t m_lastWorkingLineMs = 0;

  HALVORAN_COMMON::ThreadTimer m_timer;  ///< Last, so that its thread ends first.
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
