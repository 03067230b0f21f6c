#include "addons/halvoran-uss/src/UssRecv.h"

#include "platform/base/include/Clock.h"

namespace HALVORAN_USS {

bool UssRecv::Start(int32_t timeoutMs, RecvListener& listener) {
  m_deadlineMs = platform::WallClockMs() + timeoutMs;
  m_listener = &listener;
  std::vector<int> devices;
  AudioInput::LoadDevice(devices);
  return !devices.empty() && m_input.Open(devices.front(), &m_sink);
}

bool UssRecv::Tick() {
  using enum RecvListener::Code;
  if (m_sink.IsComplete()) {
    std::string key;
    const bool decoded = ShareKeyEncoder::Decode(m_sink.GetMessage(), key);
    m_listener->OnRecvData(decoded ? kReceived : kUndecodable, key);
    return false;
  }
  if (platform::WallClockMs() > m_deadlineMs) {
    m_listener->OnRecvData(kTimedOut, "");
    return false;
  }
  return true;
}

}  // namespace HALVORAN_USS
