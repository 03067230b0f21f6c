/*
 * Answers each call from a device snapshot of its own server connection object and consults no
 * DeviceSelection, so it reports the server's default output. A missing snapshot or null id gives
 * kAudioFailed.
 */
#include <algorithm>

#include "platform/audio/include/IAudioDeviceUtils.h"
#include "platform/audio/linux/ServerControl.h"

namespace HALVORAN_AUDIO {
namespace {

class AudioDeviceUtils final : public IAudioDeviceUtils {
 public:
  int GetCurrentSystemDefaultOutputDevice(char uid[kUidSize]) override {
    const auto snapshot = m_server.Devices();
    if (!uid || !snapshot) return kAudioFailed;
    const Device* device = snapshot->playout.Default();
    if (!device) return kAudioDeviceNotExist;
    // Copies the whole fixed-size id array, so `uid` must have room for kUidSize characters.
    std::ranges::copy(device->record.id, uid);
    return kAudioSuccess;
  }

  int SetSystemDefaultOutputDevice(const char* uid) override {
    const auto snapshot = m_server.Devices();
    if (!uid || !snapshot) return kAudioFailed;
    // Only outputs are searched, so the id of a recording device counts as nonexistent here.
    const Device* device = snapshot->playout.Find(uid);
    if (!device) return kAudioDeviceNotExist;
    return m_server.SetDefault(*device) ? kAudioSuccess : kAudioFailed;
  }

  int FindDeviceByUid(const char* uid, bool& found) override {
    const auto snapshot = m_server.Devices();
    if (!uid || !snapshot) return kAudioFailed;
    // Covers both directions, and is written only when the call succeeds.
    found = snapshot->playout.Find(uid) || snapshot->recording.Find(uid);
    return kAudioSuccess;
  }

 private:
  ServerControl m_server;
};

}  // namespace

IAudioDeviceUtils* CreateHalvoranAudioDeviceUtilsMac(const char* /*logDir*/, int /*logVersion*/) {
  return new AudioDeviceUtils;
}

void DestroyHalvoranAudioDeviceUtilsMac(IAudioDeviceUtils* utils) { delete utils; }

}  // namespace HALVORAN_AUDIO
