#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "addons/halvoran-remotewindowmanager/src/Interfaces.h"
#include "libs/halvoran-common/src/ThreadTimer.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

/// Finds hot keys by polling the keyboard, so it takes no key away from the application that has the focus.
/// Its thread exists for as long as any is registered. Further modifiers that are down do not matter. While
/// the server does not answer, the hot keys keep their states.
class HotKey final : public IHotKey {
 public:
  /// Once this returns the previous observer is not running, unless this was called from it.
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

  std::mutex m_mutex;  ///< Guards the rest. Every poll takes it, so it is never held while stopping.
  std::condition_variable m_idle;  ///< Told when the observer has finished a poll's changes.
  std::vector<HotKeyInfo> m_hotKeys;
  Observer m_observer;
  int m_callsInFlight = 0;  ///< The observer runs without the lock, which it may need.
  std::thread::id m_pollThread;
  int64_t m_lastWorkingLineMs = 0;

  HALVORAN_COMMON::ThreadTimer m_timer;  ///< Last, so that its thread ends first.
};

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
