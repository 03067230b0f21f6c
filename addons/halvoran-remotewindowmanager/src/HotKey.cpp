#include "addons/halvoran-remotewindowmanager/src/HotKey.h"

#include <algorithm>
#include <string>

#include "addons/halvoran-remotewindowmanager/src/KeyDetection.h"
#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "platform/base/include/Clock.h"
#include "platform/desktop/include/Keyboard.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

constexpr int kPollMs = 15;
constexpr int64_t kWorkingLineMs = 20000;

std::string ToText(const KeyModifiers& modifiers) {
  return std::string(modifiers.ctrlKey ? "ctrl/" : "") + (modifiers.altKey ? "alt/" : "") +
         (modifiers.shiftKey ? "shift/" : "") + (modifiers.metaKey ? "meta" : "");
}

bool AreDown(const platform::desktop::KeyboardState& keyboard, const KeyModifiers& modifiers) {
  using enum KeyDetection::KeyModifier;
  return (!modifiers.ctrlKey || KeyDetection::IsKeyDown(keyboard, kCtrl)) &&
         (!modifiers.altKey || KeyDetection::IsKeyDown(keyboard, kAlt)) &&
         (!modifiers.shiftKey || KeyDetection::IsKeyDown(keyboard, kShift)) &&
         (!modifiers.metaKey || KeyDetection::IsKeyDown(keyboard, kMeta));
}

}  // namespace

void HotKey::setHotKeyObserver(Observer observer) {
  platform::main_queue::RequireMainThread();
  std::unique_lock lock(m_mutex);
  m_observer = std::move(observer);
  if (std::this_thread::get_id() != m_pollThread) m_idle.wait(lock, [this] { return m_callsInFlight == 0; });
}

bool HotKey::registerHotKeyObserver(const KeyModifiers& modifiers, int key) {
  platform::main_queue::RequireMainThread();
  std::unique_lock lock(m_mutex);
  if (m_hotKeys.empty()) {
    lock.unlock();
    startListenTimer();
    lock.lock();
  }
  if (find(modifiers, key) != m_hotKeys.end()) return true;
  m_hotKeys.push_back({modifiers, key});
  kLog.Info("start to listen HotKey modifiers:{}, keyCode:{}", ToText(modifiers), key);
  return true;
}

void HotKey::unregisterHotKeyObserver(const KeyModifiers& modifiers, int key) {
  platform::main_queue::RequireMainThread();
  std::unique_lock lock(m_mutex);
  const auto hotKey = find(modifiers, key);
  if (hotKey == m_hotKeys.end()) return;
  m_hotKeys.erase(hotKey);
  kLog.Info("stop to listen HotKey modifiers:{}, keyCode:{}", ToText(modifiers), key);
  if (m_hotKeys.empty()) {
    lock.unlock();
    stopListenTimer();
  }
}

std::vector<HotKey::HotKeyInfo>::iterator HotKey::find(const KeyModifiers& modifiers, int key) {
  return std::ranges::find_if(m_hotKeys, [&](const HotKeyInfo& hotKey) {
    return hotKey.modifiers == modifiers && hotKey.key == key;
  });
}

void HotKey::startListenTimer() {
  m_timer.startThread(kPollMs);
  m_timer.startTimer(0, kPollMs, [this](void* /*argument*/) { onTimer(); });
  kLog.Info("start timer to listen HotKey");
}

void HotKey::stopListenTimer() {
  m_timer.stopThread();
  kLog.Info("stop timer to listen HotKey");
}

void HotKey::onTimer() {
  struct Change {
    KeyModifiers modifiers;
    int key;
    HotKeyState state;
  };
  // Asked before the lock is taken, so that a server that does not answer holds up no registration, and in
  // one question for all the keys, so that it holds up a stop only once.
  const auto keyboard = platform::desktop::ReadKeyboard();
  std::vector<Change> changes;
  Observer observer;
  {
    const std::scoped_lock lock(m_mutex);
    if (const int64_t nowMs = platform::WallClockMs(); nowMs - m_lastWorkingLineMs >= kWorkingLineMs) {
      kLog.Info("timer to listen HotKey is working");
      m_lastWorkingLineMs = nowMs;
    }
    if (!m_observer || !keyboard) return;

    for (auto& [modifiers, key, state] : m_hotKeys) {
      const bool isDown =
          KeyDetection::IsKeyDown(*keyboard, static_cast<uint32_t>(key)) && AreDown(*keyboard, modifiers);
      const HotKeyState now = isDown ? HotKeyState::kPressed : HotKeyState::kReleased;
      if (now == state) continue;
      state = now;
      kLog.Info("HotKey modifiers:{}, keyCode:{} update state:{}", ToText(modifiers), key,
                static_cast<int>(state));
      changes.push_back({modifiers, key, state});
    }
    if (changes.empty()) return;
    observer = m_observer;
    m_pollThread = std::this_thread::get_id();
    ++m_callsInFlight;
  }

  for (const auto& [modifiers, key, state] : changes) observer(modifiers, key, state);
  {
    const std::scoped_lock lock(m_mutex);
    --m_callsInFlight;
  }
  m_idle.notify_all();
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
