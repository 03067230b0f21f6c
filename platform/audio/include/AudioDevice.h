#pragma once

#include <cstdint>

namespace HALVORAN_AUDIO {

/// The capacity of every array of devices. Longer lists are cut.
inline constexpr int kMaxDeviceNumber = 16;

/// The output that exists only to be recorded. Once its plug-in is loaded it is listed under this id
/// both as a playout and as a recording device.
inline constexpr char kVirtualOutputDeviceId[] = "HalvoranAudioDevice_UID";

/// What the library's operations answer.
enum AudioResult : int {
  kAudioFailed = -1,
  kAudioSuccess = 0,
  kAudioDeviceNotExist = 1,
  kAudioPermissionNotDetermined = 2,
  kAudioPermissionDenied = 3,
};

/// What the status queries write.
enum AudioDeviceStatus : int {
  kAudioStatusNormal = 1,
  kAudioStatusNotExist = 2,
};

enum class AuthorizationStatus : int32_t {
  kNotDetermined = 0,
  kAuthorized = 1,
  kDenied = 2,
  kRestricted = 3,
};

enum class TransportType : int32_t {
  kUnspecified = 1,
  kWired = 2,
  kBluetooth = 3,
  kDisplay = 4,
  kVirtual = 5,
};

struct AudioVolumeAbility {
  static constexpr int32_t kUnknown = -1;
  static constexpr int32_t kPossible = 0;
  static constexpr int32_t kNotPossible = 1;

  int32_t getVolume = kUnknown;
  int32_t setVolume = kUnknown;
  int32_t mute = kUnknown;
};

/// A microphone or a speaker. The texts are NUL-terminated UTF-8.
struct AudioDevice {
  char id[256] = {};
  char name[256] = {};
  char serial[256] = {};
  int64_t vendorId = 0;
  int64_t productId = 0;
  bool isBuiltin = false;
  TransportType transportType = TransportType::kUnspecified;
  AudioVolumeAbility volumeAbility;
};

/// Samples are always interleaved signed 16-bit integers. A rate or channel count of 0 stands for the
/// device's own.
struct AudioStreamFormat {
  int32_t reserved = 0;
  int32_t sampleRate = 0;
  int32_t channels = 0;
};

}  // namespace HALVORAN_AUDIO
