#include "libs/nectra/src/LoopListeners.h"

#include "libs/halvoran-common/src/Singleton.h"

namespace nectra {

LoopListeners* LoopListeners::GetInstance() {
  return HALVORAN_COMMON::Singleton<LoopListeners>::GetInstance();
}

int LoopListeners::Add(std::function<void()> listener) {
  m_listeners.push_back(std::move(listener));
  return static_cast<int>(m_listeners.size());
}

void LoopListeners::RunAll() {
  for (size_t index = 0, count = m_listeners.size(); index < count; ++index) m_listeners[index]();
}

}  // namespace nectra
