#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/audio/include/AudioObserverBinding.h"
#include "platform/audio/include/IAudioDeviceManager.h"
#include "platform/audio/include/IAudioDeviceUtils.h"

namespace HALVORAN_AUDIOCAPTURER {

inline constexpr const char* kVirtualDeviceUid = HALVORAN_AUDIO::kVirtualOutputDeviceId;

/// Borrows the system's default output for the virtual device, and gives it back. One thread at a time, but
/// for `noteChange`.
class DefaultOutput {
 public:
  /// Connects to the audio library, which tells `observer` of every change from now on, until this goes. A
  /// second init keeps the first one's manager and observer.
  void init(const char* logDir, int logType, HALVORAN_AUDIO::IAudioDeviceObserver& observer);
  bool isInitialized() const { return m_deviceUtils != nullptr; }

  bool isVirtualDeviceReady();

  /// Remembers the user's output.
  void store();
  /// Whether there is an output to go back to.
  bool isStored() const { return !m_storedUid.empty(); }
  bool switchToVirtualDevice();

  /// Goes back to the stored output, unless the user has chosen another one meanwhile. A stored output that
  /// is the virtual device itself gives way to the one that `playbackUid` picked.
  void restore();

  /// Where the user listens while the virtual device is the default: the stored output or, should that be the
  /// virtual device itself, a real one. Empty when there is none.
  std::string playbackUid();

  /// Any thread.
  void noteChange(std::string_view previousUid, std::string_view currentUid);

 private:
  std::string query();
  bool set(const std::string& uid);
  std::string realOutputUid();

  std::string m_storedUid;
  std::string m_playbackUid;  ///< The latest answer of `playbackUid`.

  std::mutex m_mutex;
  /// Stands in for a query that fails. Guarded by `m_mutex`.
  std::string m_currentSystemDefaultOutputDeviceUid;

  HALVORAN_AUDIO::AudioDeviceUtilsPtr m_deviceUtils;
  HALVORAN_AUDIO::AudioDeviceManagerPtr m_deviceManager;
  /// Last, so that the notifications end first. The observer holds this as its last member.
  std::optional<HALVORAN_AUDIO::AudioDeviceObserverBinding> m_binding;
};

}  // namespace HALVORAN_AUDIOCAPTURER
