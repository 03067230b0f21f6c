#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

/// What is measured in one meeting.
class Statistics {
 public:
  /// Bytes of pictures and of sound, counted once for each receiver.
  struct Traffic {
    uint64_t txVideo = 0;
    uint64_t txAudio = 0;
    uint64_t rxVideo = 0;
    uint64_t rxAudio = 0;
  };

  /// Milliseconds since the meeting began.
  int64_t Elapsed() const;

  void NoteSound(const std::string& uid, std::span<const int16_t> samples);
  /// Who was heard since the last call.
  std::vector<VireoAudioVolumeInfo> TakeSpeakers();

  /// The rates cover the time since the last call.
  VireoStats Report(size_t users);

  Traffic traffic;

 private:
  using Clock = std::chrono::steady_clock;

  struct Sample {
    static Sample Now(const Traffic& traffic);

    Clock::time_point time;
    Traffic traffic;
    double processSeconds = 0;
    uint64_t busyTicks = 0;
    uint64_t allTicks = 0;
  };

  Sample m_last = Sample::Now({});
  Clock::time_point m_start = m_last.time;
  std::map<std::string, int> m_levels;
};

}  // namespace platform::engine_kit
