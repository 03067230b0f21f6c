#pragma once

#include <stop_token>
#include <thread>

#include "addons/halvoran-remotecontrol/src/FakeMessage.h"
#include "addons/halvoran-remotecontrol/src/Interfaces.h"

namespace HALVORAN_REMOTECONTROL {

/// Replays the capture file on a thread of its own, which ends with the file and then releases what the
/// replay holds. A record's delay is waited after the record. JavaScript thread only.
class FakeMessageHostReader final : public IMessageChannelHost, private FakeMessage {
 public:
  explicit FakeMessageHostReader(std::string path) : FakeMessage(std::move(path)) {}

  int Init(IInputInjector* injector) override;

  /// Cuts a delay short.
  int UnInit() override;

 private:
  static void Run(const std::stop_token& stop, std::FILE* stream, IInputInjector* injector);

  std::jthread m_thread;
};

}  // namespace HALVORAN_REMOTECONTROL
