#include "libs/halvoran-audiocapturer/src/DefaultOutput.h"

#include <array>
#include <utility>

#include "libs/halvoran-audiocapturer/src/Log.h"

namespace HALVORAN_AUDIOCAPTURER {

using HALVORAN_AUDIO::kAudioSuccess;

void DefaultOutput::init(const char* logDir, int logType, HALVORAN_AUDIO::IAudioDeviceObserver& observer) {
  m_deviceUtils.reset(HALVORAN_AUDIO::CreateHalvoranAudioDeviceUtilsMac(logDir, logType));
  std::string uid = query();
  {
    const std::scoped_lock lock(m_mutex);
    m_currentSystemDefaultOutputDeviceUid = std::move(uid);
  }
  // A second init keeps the manager, so that a start that waits for the virtual device does not miss it.
  if (!m_deviceManager) m_deviceManager.reset(HALVORAN_AUDIO::CreateAudioDeviceManager(logDir, logType));
  if (!m_binding) m_binding.emplace(*m_deviceManager, observer);
}

bool DefaultOutput::isVirtualDeviceReady() {
  const auto scope = kLog.Scope();
  bool found = false;
  return m_deviceUtils->FindDeviceByUid(kVirtualDeviceUid, found) == kAudioSuccess && found;
}

void DefaultOutput::store() {
  const auto scope = kLog.Scope();
  m_storedUid = query();
  kLog.Info("stored system default output device:{}", m_storedUid);
  if (m_storedUid == kVirtualDeviceUid) {
    kLog.Warning("halvoran virtual device was already system default output device");
  }
}

bool DefaultOutput::switchToVirtualDevice() { return set(kVirtualDeviceUid); }

void DefaultOutput::restore() {
  const auto scope = kLog.Scope();
  if (m_storedUid.empty()) {
    kLog.Warning("no stored system default output device");
    return;
  }
  const std::string current = query();
  kLog.Info("current system default output device:{}", current);
  // Another output is the stored one, or one that the user chose meanwhile.
  if (current != kVirtualDeviceUid) return;
  // A virtual device that was the default already (a process that was killed leaves it so) is not given back:
  // the user goes back to the real output that the capture played on.
  std::string uid = std::exchange(m_storedUid, {});
  if (uid == kVirtualDeviceUid) uid = std::exchange(m_playbackUid, {});
  // The output may have been unplugged, and any other is better than one that nobody hears.
  if (uid.empty() || !set(uid)) set(realOutputUid());
}

std::string DefaultOutput::playbackUid() {
  m_playbackUid = m_storedUid == kVirtualDeviceUid ? realOutputUid() : m_storedUid;
  return m_playbackUid;
}

void DefaultOutput::noteChange(std::string_view previousUid, std::string_view currentUid) {
  const std::scoped_lock lock(m_mutex);
  if (previousUid != m_currentSystemDefaultOutputDeviceUid) {
    kLog.Error("m_currentSystemDefaultOutputDeviceUid was not correct");
  }
  kLog.Info("{}->{}", m_currentSystemDefaultOutputDeviceUid, currentUid);
  m_currentSystemDefaultOutputDeviceUid = currentUid;
}

std::string DefaultOutput::query() {
  const auto scope = kLog.Scope();
  std::array<char, HALVORAN_AUDIO::IAudioDeviceUtils::kUidSize> uid{};
  if (m_deviceUtils->GetCurrentSystemDefaultOutputDevice(uid.data()) == kAudioSuccess) return uid.data();
  kLog.Error("GetCurrentSystemDefaultOutputDevice fail, use stored m_currentSystemDefaultOutputDeviceUid");
  const std::scoped_lock lock(m_mutex);
  return m_currentSystemDefaultOutputDeviceUid;
}

bool DefaultOutput::set(const std::string& uid) {
  const auto scope = kLog.Scope();
  if (m_deviceUtils->SetSystemDefaultOutputDevice(uid.c_str()) == kAudioSuccess) return true;
  kLog.Error("SetSystemDefaultOutputDevice fail");
  return false;
}

std::string DefaultOutput::realOutputUid() {
  // Nothing is selected in this manager, so its current device is never the virtual one.
  HALVORAN_AUDIO::AudioDevice device;
  m_deviceManager->GetCurrentPlayoutDevice(&device);
  return device.id;
}

}  // namespace HALVORAN_AUDIOCAPTURER
