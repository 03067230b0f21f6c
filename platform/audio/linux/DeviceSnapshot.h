#pragma once

#include <pulse/volume.h>

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/include/AudioDevice.h"
#include "platform/audio/linux/PulseConnection.h"

namespace HALVORAN_AUDIO {

enum class Direction { kRecording, kPlayout };

/// One value for microphones and one for speakers.
template <typename T>
struct PerDirection {
  T recording{};
  T playout{};

  T& operator[](Direction direction) { return direction == Direction::kRecording ? recording : playout; }
  const T& operator[](Direction direction) const {
    return direction == Direction::kRecording ? recording : playout;
  }
};

/// A sink or a source of the sound server.
struct Device {
  AudioDevice record;
  Direction direction = Direction::kPlayout;
  /// The record's id, except that the virtual output is recorded through its monitor.
  std::string serverName;
  /// Differs when a device of the same name has left and come back.
  uint32_t serverIndex = 0;
  pa_sample_spec sampleSpec{};
  pa_cvolume volumes{};

  std::string_view Id() const { return record.id; }
  bool IsVirtualOutput() const { return Id() == kVirtualOutputDeviceId; }

  /// The volume of the loudest channel, from 0 to 100.
  int Volume() const;
  /// The channels' volumes with the loudest one at `volume`, and their balance kept.
  pa_cvolume VolumesAt(int volume) const;
};

struct DeviceList {
  std::vector<Device> devices;
  std::string defaultServerName;

  const Device* Find(std::string_view id) const;
  const Device* Default() const;
};

/// The server's devices at one moment.
using DeviceSnapshot = PerDirection<DeviceList>;

/// Nothing when the server, to which `connection` must be connected, does not answer; each of its three
/// answers may take `timeout`.
std::optional<DeviceSnapshot> ReadDevices(
    PulseConnection& connection, const std::stop_token& stop = {},
    std::chrono::milliseconds timeout = PulseConnection::kAnswerTimeout);

/// The records of the first kMaxDeviceNumber devices.
std::vector<AudioDevice> RecordsOf(const std::vector<Device>& devices);

}  // namespace HALVORAN_AUDIO
