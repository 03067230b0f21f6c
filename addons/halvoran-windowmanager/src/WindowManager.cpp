/*
 * Passes each window operation on to the platform module. Every method goes through the same
 * steps: it requires the main thread, opens a log scope, then calls the module's method of the
 * same name and hands back its result, if it has one. The thread check stands first because the
 * module's maps of owners and panels have no lock beside them and rely on one thread.
 */
#include "addons/halvoran-windowmanager/src/WindowManager.h"

#include "addons/halvoran-windowmanager/src/LocalWindowModuleMac.h"
#include "addons/halvoran-windowmanager/src/Log.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_WINDOWMANAGER {

// The module is made here and held by a const pointer, so it lives as long as the manager and is
// not replaced; the methods therefore call it without a null check.
WindowManager::WindowManager() : m_module(std::make_unique<LocalWindowModuleMac>()) {}

ErrorCode WindowManager::setWinKiosk(WindowHandle handle) {
  platform::main_queue::RequireMainThread();
  // A named local keeps the scope open across the module's call; an unnamed temporary would end on
  // this very line.
  const auto scope = kLog.Scope();
  return m_module->setWinKiosk(handle);
}

ErrorCode WindowManager::cancelWinKiosk(WindowHandle handle) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_module->cancelWinKiosk(handle);
}

ErrorCode WindowManager::setWinTopOnFullscreen(std::span<const char> buffer) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_module->setWinTopOnFullscreen(buffer);
}

ErrorCode WindowManager::cancelWinTopOnFullscreen(std::span<const char> buffer) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_module->cancelWinTopOnFullscreen(buffer);
}

void WindowManager::SetWinTool(WindowHandle handle) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_module->SetWinTool(handle);
}

void WindowManager::ShowCursor(bool show) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_module->ShowCursor(show);
}

ErrorCode WindowManager::SetWindowOwner(WindowHandle handle, uint64_t ownerWindowNumber) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_module->SetWindowOwner(handle, ownerWindowNumber);
}

ErrorCode WindowManager::CancelWindowOwner(WindowHandle handle) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_module->CancelWindowOwner(handle);
}

void WindowManager::Tick() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_module->Tick();
}

}  // namespace HALVORAN_WINDOWMANAGER
