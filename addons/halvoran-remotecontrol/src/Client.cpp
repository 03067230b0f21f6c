#include "addons/halvoran-remotecontrol/src/Client.h"

#include "addons/halvoran-remotecontrol/src/FakeMessageClientWriter.h"
#include "addons/halvoran-remotecontrol/src/Log.h"
#include "addons/halvoran-remotecontrol/src/Tamber.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTECONTROL {

Client& Client::GetInstance() {
  platform::main_queue::RequireMainThread();
  return *HALVORAN_COMMON::Singleton<Client>::GetInstance();
}

int Client::Init() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return 0;
}

int Client::UnInit() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return 0;
}

ErrorCode Client::StartClient(ClientViewportLocation location, RectangularAreaSize size) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (m_channel) {
    kLog.Info("Client started already");
    return ErrorCode::kClientAlreadyStarted;
  }
  auto channel = MakeChannel();
  if (channel->Init() != 0) return ErrorCode::kClientNotStarted;
  m_channel = std::move(channel);
  m_converter.emplace(location, size);
  return ErrorCode::kSuccess;
}

ErrorCode Client::StopClient() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (!m_channel) {
    kLog.Info("Client not started yet");
    return ErrorCode::kClientNotStarted;
  }
  const int closed = m_channel->UnInit();
  m_channel.reset();
  return closed == 0 ? ErrorCode::kSuccess : ErrorCode::kCaptureIncomplete;
}

// These two run for every key and every move, so they write no entry and exit lines.

int Client::HandleKeyEvent(const KeyEvent& event) {
  platform::main_queue::RequireMainThread();
  return m_channel ? m_channel->HandleKeyEvent(event) : 0;
}

int Client::HandleMouseEvent(MouseEvent event) {
  platform::main_queue::RequireMainThread();
  if (!m_converter) return 0;
  if (!m_converter->WindowToViewport(event.x, event.y)) {
    kLog.Info("Drop mouse event outside viewport area");
    return 0;
  }
  return m_channel ? m_channel->HandleMouseEvent(event) : 0;
}

std::unique_ptr<IMessageChannelClient> Client::MakeChannel() const {
  if (m_loopBack) return std::make_unique<FakeMessageClientWriter>(CaptureFilePath());
  return std::make_unique<TamberClient>();
}

}  // namespace HALVORAN_REMOTECONTROL
