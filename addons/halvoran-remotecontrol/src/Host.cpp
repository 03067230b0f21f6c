#include "addons/halvoran-remotecontrol/src/Host.h"

#include <cstdlib>

#include "addons/halvoran-remotecontrol/src/FakeMessageHostReader.h"
#include "addons/halvoran-remotecontrol/src/InputInjector.h"
#include "addons/halvoran-remotecontrol/src/Log.h"
#include "addons/halvoran-remotecontrol/src/Tamber.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTECONTROL {

Host& Host::GetInstance() {
  platform::main_queue::RequireMainThread();
  [[maybe_unused]] static const int registered = std::atexit([] { GetInstance().Stop(); });
  return *HALVORAN_COMMON::Singleton<Host>::GetInstance();
}

int Host::Init() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return 0;
}

int Host::UnInit() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return 0;
}

ErrorCode Host::StartHost(RectangularAreaSize clientViewportSize) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (m_channel) {
    kLog.Info("Host started Already");
    return ErrorCode::kHostAlreadyStarted;
  }
  const auto converter = CoordinateConverterHost::Create(clientViewportSize);
  if (!converter) return ErrorCode::kHostNotStarted;

  auto injector = std::make_unique<InputInjector>(*converter);
  injector->Init();
  auto channel = MakeChannel();
  if (channel->Init(injector.get()) != 0) return ErrorCode::kHostNotStarted;
  m_injector = std::move(injector);
  m_channel = std::move(channel);
  return ErrorCode::kSuccess;
}

ErrorCode Host::StopHost() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (!m_channel) {
    kLog.Info("Host not started yet");
    return ErrorCode::kHostNotStarted;
  }
  Stop();
  return ErrorCode::kSuccess;
}

std::unique_ptr<IMessageChannelHost> Host::MakeChannel() const {
  if (m_loopBack) return std::make_unique<FakeMessageHostReader>(CaptureFilePath());
  return std::make_unique<TamberHost>();
}

void Host::Stop() {
  if (!m_channel) return;
  m_channel->UnInit();
  m_channel.reset();
  m_injector->UnInit();
  m_injector.reset();
}

}  // namespace HALVORAN_REMOTECONTROL
