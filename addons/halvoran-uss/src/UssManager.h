#pragma once

#include <optional>
#include <string>

#include "addons/halvoran-uss/src/RecvListener.h"
#include "addons/halvoran-uss/src/UssRecv.h"
#include "addons/halvoran-uss/src/UssSend.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_USS {

/// The process's one send and one receive, which are independent of each other. JavaScript thread only.
class UssManager {
 public:
  static UssManager* GetInstance();

  /// False while a send runs, for an invalid key, or without an output.
  bool SendStart(const std::string& key);
  void SendUpdate(const std::string& key);
  void SendStop() {
    platform::main_queue::RequireMainThread();
    m_send.reset();
  }

  /// False while a receive runs, or without an input. Otherwise a later `Tick` calls `listener`, once.
  bool RecvStart(int32_t timeoutMs, RecvListener& listener);

  /// The listener is not called.
  void RecvStop() {
    platform::main_queue::RequireMainThread();
    m_receive.reset();
  }

  /// Reports and ends a receive that has its key or has timed out.
  void Tick();

 private:
  std::optional<UssSend> m_send;
  std::optional<UssRecv> m_receive;
};

}  // namespace HALVORAN_USS
