#include "addons/halvoran-uss/src/UssSend.h"

#include "addons/halvoran-uss/src/ShareKeyEncoder.h"

namespace HALVORAN_USS {

bool UssSend::Start(const std::string& key) {
  std::string message;
  if (!ShareKeyEncoder::Encode(key, message)) return false;
  std::vector<int> devices;
  AudioOutput::LoadDevice(devices);
  return !devices.empty() && m_output.Open(devices.front(), &m_source.emplace(message));
}

void UssSend::Update(const std::string& key) {
  std::string message;
  if (m_source && ShareKeyEncoder::Encode(key, message)) m_source->Update(message);
}

}  // namespace HALVORAN_USS
