#include "addons/halvoran-uss/src/UssManager.h"

#include "libs/halvoran-common/src/Singleton.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_USS {

UssManager* UssManager::GetInstance() {
  platform::main_queue::RequireMainThread();
  return HALVORAN_COMMON::Singleton<UssManager>::GetInstance();
}

bool UssManager::SendStart(const std::string& key) {
  platform::main_queue::RequireMainThread();
  if (m_send) return false;
  if (!m_send.emplace().Start(key)) SendStop();
  return m_send.has_value();
}

void UssManager::SendUpdate(const std::string& key) {
  platform::main_queue::RequireMainThread();
  if (m_send) m_send->Update(key);
}

bool UssManager::RecvStart(int32_t timeoutMs, RecvListener& listener) {
  platform::main_queue::RequireMainThread();
  if (m_receive) return false;
  if (!m_receive.emplace().Start(timeoutMs, listener)) RecvStop();
  return m_receive.has_value();
}

void UssManager::Tick() {
  platform::main_queue::RequireMainThread();
  if (m_receive && !m_receive->Tick()) RecvStop();
}

}  // namespace HALVORAN_USS
