/*
 * Turns running byte counts, clock readings and the kernel's tick counters into the figures
 * reported for one meeting. A Sample holds them as they stood at one moment, and Report puts a
 * fresh one in place of the last and works on the differences, so one call ends an interval and
 * starts the next. Loudness goes another way: NoteSound keeps a peak for each uid, and
 * TakeSpeakers hands the peaks over and starts again from nothing. No lock is taken here, so calls
 * on one object must not overlap.
 */
#include "platform/engine-kit/linux/Statistics.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <thread>
#include <utility>

#include "platform/engine-kit/linux/Sound.h"

namespace platform::engine_kit {
namespace {

// A whole of 0, as when no tick has passed between two samples, gives 0 instead of a division by
// zero.
double Percent(double part, double whole) {
  return whole > 0 ? std::clamp(100 * part / whole, 0.0, 100.0) : 0;
}

}  // namespace

Statistics::Sample Statistics::Sample::Now(const Traffic& traffic) {
  Sample sample{Clock::now(), traffic, static_cast<double>(std::clock()) / CLOCKS_PER_SEC};

  // "cpu", then the ticks spent in user, nice, system, idle, iowait, irq, softirq and steal.
  std::ifstream stat("/proc/stat");
  std::string label;
  stat >> label;
  uint64_t ticks = 0;
  // A file that cannot be read ends the loop at once and leaves both sums at 0, which Percent
  // later turns into 0.
  for (int column = 0; column < 8 && stat >> ticks; ++column) {
    sample.allTicks += ticks;
    if (column != 3 && column != 4) sample.busyTicks += ticks;
  }
  return sample;
}

int64_t Statistics::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count();
}

void Statistics::NoteSound(const std::string& uid, std::span<const int16_t> samples) {
  int& level = m_levels[uid];
  level = std::max(level, PeakLevel(samples));
}

std::vector<VireoAudioVolumeInfo> Statistics::TakeSpeakers() {
  std::vector<VireoAudioVolumeInfo> speakers;
  // The loop keeps the exchanged map alive until it ends, while m_levels is already empty.
  for (const auto& [uid, level] : std::exchange(m_levels, {})) speakers.push_back({uid, level});
  return speakers;
}

VireoStats Statistics::Report(size_t users) {
  const Sample before = std::exchange(m_last, Sample::Now(traffic));
  const double seconds = std::chrono::duration<double>(m_last.time - before.time).count();
  const auto rate = [&](uint64_t Traffic::*bytes) {
    const double kilobits = static_cast<double>(traffic.*bytes - before.traffic.*bytes) * 8 / 1000;
    // 250000 bytes in 2 s are 2000 kilobits, so 1000 a second. The floor of a millisecond covers
    // two calls in quick succession, and the cap lets two rates be added without overflowing 32
    // bits.
    return static_cast<uint32_t>(std::min<double>(kilobits / std::max(seconds, 0.001), INT32_MAX));
  };

  // Processor time is set against what all hardware threads had to give: 2 s spent within 1 s on 8
  // threads is 25 percent.
  return {
      .duration = static_cast<uint32_t>(Elapsed() / 1000),
      .txBytes = static_cast<uint32_t>(traffic.txVideo + traffic.txAudio),
      .rxBytes = static_cast<uint32_t>(traffic.rxVideo + traffic.rxAudio),
      .txKBitRate = rate(&Traffic::txVideo) + rate(&Traffic::txAudio),
      .rxKBitRate = rate(&Traffic::rxVideo) + rate(&Traffic::rxAudio),
      .txAudioKBitrate = rate(&Traffic::txAudio),
      .rxAudioKBitrate = rate(&Traffic::rxAudio),
      .txVideoKBitrate = rate(&Traffic::txVideo),
      .rxVideoKBitrate = rate(&Traffic::rxVideo),
      .users = static_cast<uint32_t>(users),
      .cpuAppUsage = Percent(m_last.processSeconds - before.processSeconds,
                             seconds * std::thread::hardware_concurrency()),
      .cpuTotalUsage = Percent(static_cast<double>(m_last.busyTicks - before.busyTicks),
                               static_cast<double>(m_last.allTicks - before.allTicks)),
  };
}

}  // namespace platform::engine_kit
