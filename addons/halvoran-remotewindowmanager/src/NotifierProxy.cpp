#include "addons/halvoran-remotewindowmanager/src/NotifierProxy.h"

#include "addons/halvoran-remotewindowmanager/src/Events.h"
#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "libs/halvoran-common/src/Singleton.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

NotifierProxy& NotifierProxy::GetInstance() {
  return *HALVORAN_COMMON::Singleton<NotifierProxy>::GetInstance();
}

NotifierProxy::Registration NotifierProxy::Register(RectFunction onRectChanged, CreatedFunction onCreated) {
  Init(std::move(onRectChanged), std::move(onCreated));
  return Registration(*this);
}

void NotifierProxy::Init(RectFunction onRectChanged, CreatedFunction onCreated) {
  m_onRectChanged = std::move(onRectChanged);
  m_onCreated = std::move(onCreated);
}

void NotifierProxy::OnWindowActivedChanged(uint64_t windowId, bool actived) {
  kLog.Debug("window active changed,window:{} active:{}", windowId, actived);
  Callback_onActiveStatusChanged().set_winId(static_cast<int64_t>(windowId)).set_actived(actived).Emit();
}

void NotifierProxy::OnWindowStatusChanged(uint64_t windowId, WindowStatus status) {
  Callback_onWindowStatusChanged().set_winId(static_cast<int64_t>(windowId)).set_status(status).Emit();
}

void NotifierProxy::OnWindowRectChanged(uint64_t windowId, const WindowRect& rect) const {
  kLog.Debug("window rect changed,window:{} rect:[{} {} {} {}]", windowId, rect.x, rect.y, rect.width,
             rect.height);
  Callback_onWindowEventRectChange().set_winId(static_cast<int64_t>(windowId)).set_rc(rect).Emit();
  if (const RectFunction onRectChanged = m_onRectChanged) onRectChanged(windowId, rect);
}

void NotifierProxy::OnWindowObserverCreate(uint64_t windowId, uint64_t pid) const {
  OnWindowStatusChanged(windowId, WindowStatus::kCreated);
  if (const CreatedFunction onCreated = m_onCreated) onCreated(windowId, pid);
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
