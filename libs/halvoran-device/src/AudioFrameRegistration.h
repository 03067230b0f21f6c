#pragma once

#include <cstdint>
#include <utility>

namespace HALVORAN_DEVICE {

class HalvoranDevice;

/// One user's hold on a device object's sound callbacks, from `HalvoranDevice::registerAudioFrameObserver`.
/// Ending it empties the callbacks only while they are still this user's, so users that take turns cannot
/// clear each other's. It must end before the device object; keep it as the last member of whatever its
/// callbacks use, so that it ends first.
class AudioFrameRegistration {
 public:
  AudioFrameRegistration() = default;
  AudioFrameRegistration(AudioFrameRegistration&& other) noexcept
      : m_device(std::exchange(other.m_device, nullptr)), m_id(other.m_id) {}
  AudioFrameRegistration& operator=(AudioFrameRegistration&& other) noexcept {
    if (this != &other) {
      reset();
      m_device = std::exchange(other.m_device, nullptr);
      m_id = other.m_id;
    }
    return *this;
  }
  ~AudioFrameRegistration() { reset(); }

  /// Ends the hold now. When the callbacks were still ours, waits for a call of them that is under way.
  void reset();

 private:
  friend class HalvoranDevice;
  AudioFrameRegistration(HalvoranDevice* device, uint64_t id) : m_device(device), m_id(id) {}

  HalvoranDevice* m_device = nullptr;
  uint64_t m_id = 0;
};

}  // namespace HALVORAN_DEVICE
