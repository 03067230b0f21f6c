#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform::desktop {

/// Callbacks that stay in the list for as long as their owners hold them. Any may come or go during a call.
template <typename... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  [[nodiscard]] std::shared_ptr<Callback> Add(Callback callback) {
    std::erase_if(m_callbacks, [](const auto& entry) { return entry.expired(); });
    auto owned = std::make_shared<Callback>(std::move(callback));
    m_callbacks.push_back(owned);
    return owned;
  }

  void Call(Args... args) const {
    for (const auto& entry : std::vector(m_callbacks)) {
      if (const auto callback = entry.lock()) (*callback)(args...);
    }
  }

 private:
  std::vector<std::weak_ptr<Callback>> m_callbacks;
};

}  // namespace platform::desktop
