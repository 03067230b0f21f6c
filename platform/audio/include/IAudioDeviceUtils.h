#pragma once

#include <cstddef>

#include "platform/audio/include/AudioDevice.h"
#include "platform/base/include/Export.h"
#include "platform/base/include/Owned.h"

namespace HALVORAN_AUDIO {

/// The system's outputs as they are, with no consumer's selection in between.
/// Any thread may call it; results are AudioResult values.
class IAudioDeviceUtils {
 public:
  static constexpr size_t kUidSize = sizeof(AudioDevice::id);

  virtual ~IAudioDeviceUtils() = default;

  virtual int GetCurrentSystemDefaultOutputDevice(char uid[kUidSize]) = 0;

  /// Programs that play on the default output move along with it.
  virtual int SetSystemDefaultOutputDevice(const char* uid) = 0;

  virtual int FindDeviceByUid(const char* uid, bool& found) = 0;
};

extern "C" {
/// Never null. This back end keeps no log and ignores both arguments.
HALVORAN_EXPORT IAudioDeviceUtils* CreateHalvoranAudioDeviceUtilsMac(const char* logDir, int logVersion);
HALVORAN_EXPORT void DestroyHalvoranAudioDeviceUtilsMac(IAudioDeviceUtils* utils);
}

using AudioDeviceUtilsPtr = platform::Owned<IAudioDeviceUtils, &DestroyHalvoranAudioDeviceUtilsMac>;

}  // namespace HALVORAN_AUDIO
