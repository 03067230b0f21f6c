#include "addons/halvoran-remotewindowmanager/src/NotifierProxy.h"

#include "addons/halvoran-remotewindowmanager/src/Events.h"
#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

NotifierProxy& NotifierProxy::GetInstance() {
  platform::main_queue::RequireMainThread();
  return *HALVORAN_COMMON::Singleton<NotifierProxy>::GetInstance();
}

NotifierProxy::Registration NotifierProxy::Register(RectFunction onRectChanged, CreatedFunction onCreated) {
  platform::main_queue::RequireMainThread();
  Init(std::move(onRectChanged), std::move(onCreated));
  return Registration(*this);
}

void NotifierProxy::Init(RectFunction onRectChanged, CreatedFunction onCreated) {
  platform::main_queue::RequireMainThread();
  m_onRectChanged = std::move(onRectChanged);
  m_onCreated = std::move(onCreated);
}

void NotifierProxy::OnWindowActivedChanged(uint64_t windowId, bool actived) {
  platform::main_queue::RequireMainThread();
  kLog.Debug("window active changed,window:{} active:{}", windowId, actived);
  Callback_onActiveStatusChanged().set_winId(static_cast<int64_t>(windowId)).set_actived(actived).Emit();
}

void NotifierProxy::OnWindowStatusChanged(uint64_t windowId, WindowStatus status) {
  platform::main_queue::RequireMainThread();
  Callback_onWindowStatusChanged().set_winId(static_cast<int64_t>(windowId)).set_status(status).Emit();
}

void NotifierProxy::OnWindowRectChanged(uint64_t windowId, const WindowRect& rect) const {
  platform::main_queue::RequireMainThread();
  kLog.Debug("window rect changed,window:{} rect:[{} {} {} {}]", windowId, rect.x, rect.y, rect.width,
             rect.height);
  Callback_onWindowEventRectChange().set_winId(static_cast<int64_t>(windowId)).set_rc(rect).Emit();
  if (const RectFunction onRectChanged = m_onRectChanged) onRectChanged(windowId, rect);
}

void NotifierProxy::OnWindowObserverCreate(uint64_t windowId, uint64_t pid) const {
  platform::main_queue::RequireMainThread();
  OnWindowStatusChanged(windowId, WindowStatus::kCreated);
  if (const CreatedFunction onCreated = m_onCreated) onCreated(windowId, pid);
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
