#include "addons/halvoran-remotewindowmanager/src/WindowManager.h"

#include "addons/halvoran-remotewindowmanager/src/CursorManagerMac.h"
#include "addons/halvoran-remotewindowmanager/src/DesktopModuleMac.h"
#include "addons/halvoran-remotewindowmanager/src/Events.h"
#include "addons/halvoran-remotewindowmanager/src/HotKey.h"
#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "addons/halvoran-remotewindowmanager/src/MouseTrackerMac.h"
#include "addons/halvoran-remotewindowmanager/src/NotifierProxy.h"
#include "addons/halvoran-remotewindowmanager/src/WindowMoudleMac.h"
#include "addons/halvoran-remotewindowmanager/src/WindowObserverMac.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

std::unique_ptr<IMouseTracker> StartTracker(const WindowRect& rect) {
  auto tracker = std::make_unique<MouseTrackerMac>();
  tracker->Start(rect, {});
  return tracker;
}

void Revoke(auto& registered, uint64_t id) {
  if (const auto entry = registered.extract(id)) entry.mapped()->Stop();
}

}  // namespace

WindowManager::WindowManager()
    : m_cursorManager(std::make_unique<CursorManagerMac>()),
      m_windowModule(std::make_unique<WindowMoudleMac>()),
      m_desktopModule(std::make_unique<DesktopModuleMac>()),
      m_hotKey(std::make_unique<HotKey>()),
      m_notifierRegistration(NotifierProxy::GetInstance().Register(
          std::bind_front(&WindowManager::onWindowRectChanged, this),
          std::bind_front(&WindowManager::onWindowObserverCreate, this))) {
  platform::main_queue::RequireMainThread();
  m_hotKey->setHotKeyObserver(onHotKeyEvent);
}

void WindowManager::RegisterWindowEventObserver(uint64_t windowId, uint64_t pid) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("register window observer,window:{} pid:{}", windowId, pid);
  if (m_windowObservers.contains(windowId)) return;
  m_windowObservers[windowId] = std::make_unique<WindowObserverMac>();
  m_windowObservers[windowId]->Start(windowId, pid);
}

void WindowManager::RevokeWindowEventObserver(uint64_t windowId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("revoke window observer,window:{}", windowId);
  Revoke(m_windowObservers, windowId);
}

void WindowManager::RegisterMouseTrackingObserver(uint64_t windowId, int64_t note) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("register mouse tracker,window:{} note:{}", windowId, note);
  if (m_windowTrackers.contains(windowId)) return;
  m_windowTrackers[windowId] = StartTracker(m_windowModule->GetWindowRect(windowId));
}

void WindowManager::RevokeMouseTrackingObserver(uint64_t windowId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("revoke mouse tracker,window:{}", windowId);
  Revoke(m_windowTrackers, windowId);
}

void WindowManager::RegisterDesktopMouseTrackingObserver(uint64_t displayId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("register mouse tracker,display:{}", displayId);
  if (m_desktopTrackers.contains(displayId)) return;
  m_desktopTrackers[displayId] = StartTracker(m_desktopModule->GetDesktopRect(displayId));
}

void WindowManager::RevokeDesktopMouseTrackingObserver(uint64_t displayId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("revoke mouse tracker,display:{}", displayId);
  Revoke(m_desktopTrackers, displayId);
}

bool WindowManager::registerHotKeyObserver(const KeyModifiers& modifiers, int key) {
  platform::main_queue::RequireMainThread();
  return m_hotKey->registerHotKeyObserver(modifiers, key);
}

void WindowManager::unregisterHotKeyObserver(const KeyModifiers& modifiers, int key) {
  platform::main_queue::RequireMainThread();
  m_hotKey->unregisterHotKeyObserver(modifiers, key);
}

void WindowManager::GetWindowList(std::vector<uint64_t>& windowIds) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_windowModule->GetWindowList(windowIds);
}

WindowRect WindowManager::GetWindowRect(uint64_t windowId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("get window rect:{}", windowId);
  return m_windowModule->GetWindowRect(windowId);
}

bool WindowManager::IsWindowFullScreen(uint64_t windowId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_windowModule->IsWindowFullScreen(windowId);
}

void WindowManager::ActiveWindow(uint64_t windowId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Debug("active window:{}", windowId);
  m_windowModule->ActiveWindow(windowId);
}

void WindowManager::SetIgnoreMouseEvents(uint64_t windowId, bool ignore) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_windowModule->SetIgnoreMouseEvents(windowId, ignore);
}

void WindowManager::ShowCursor(bool show) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (show) {
    m_cursorManager->ShowCursor();
  } else {
    m_cursorManager->HideCursor();
  }
}

void WindowManager::onWindowRectChanged(uint64_t windowId, const WindowRect& rect) {
  const auto scope = kLog.Scope();
  if (const auto tracker = m_windowTrackers.find(windowId); tracker != m_windowTrackers.end()) {
    tracker->second->UpdateWidowRect(rect);
  }
}

void WindowManager::onWindowObserverCreate(uint64_t windowId, uint64_t pid) {
  const auto scope = kLog.Scope();
  if (const auto observer = m_windowObservers.find(windowId); observer != m_windowObservers.end()) {
    observer->second->Stop();
    observer->second->Start(windowId, pid);
  }
}

void WindowManager::onHotKeyEvent(const KeyModifiers& modifiers, int key, HotKeyState state) {
  const auto scope = kLog.Scope();
  Callback_onHotKeyEvent().set_modifiers(modifiers).set_key(key).set_state(state).Emit();
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
