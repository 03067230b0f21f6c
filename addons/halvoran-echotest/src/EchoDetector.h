#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

/// A level-based echo detector. It is fed the microphone block by block: first while silence plays
/// (the noise phase), to learn the background level, then while a sound plays (the residual phase),
/// to see how far the level rises above it.
///
/// Results are reproducible to the bit: all arithmetic is in single precision and in the order
/// written, unless a line says otherwise.
namespace HALVORAN_ECHOTEST {

enum DetectorCode : int {
  kNothingToReport = 0,
  /// The second sudden rise of the level during the noise phase.
  kRepeatedJump = 1,
  kNoiseAboveThreshold = 2,
  /// The residual is more than three times the smoothed noise, which alone is not yet an echo.
  kResidualAboveNoise = 3,
  kEchoFound = 4,
  kInvalidInput = 6,
};

/// Levels are RMS values of samples between -1 and 1. A frame is whatever one call feeds.
struct EchoTestStateInternal {
  static constexpr size_t kMaxFrameSamples = 4096;

  struct WindowEntry {
    int32_t frame;
    float level;
  };

  /// Forgets all levels and counts, and keeps the settings.
  void Reset();

  std::array<float, kMaxFrameSamples> frame_buffer{};
  float smooth_noise_level = 0;
  /// The lowest smoothed noise level in the window; -1 until the window has filled.
  float noise_floor = 0;
  float smooth_residual_level = 0;
  int32_t noise_window_frames = 0;
  int32_t noise_frame_index = 0;
  int32_t residual_frame_count = 0;
  int32_t jump_count = 0;
  /// The residual frames that pass before any is judged.
  int32_t residual_skip_frames = 0;
  int32_t last_jump_frame = 0;
  /// The candidates for the window's minimum; levels rise from front to back.
  std::deque<WindowEntry> noise_window;
  float max_noise = 0;
  float max_residual = 0;

  int32_t noise_window_ms = 0;
  int32_t jump_interval_ms = 0;
  int32_t residual_skip_ms = 0;
  int32_t sample_rate = 0;
  float noise_threshold = 0;
  float echo_threshold = 0;
};

/// The state as the detector's functions take it. Its owner allocates it zero-filled.
using EchoTestState = EchoTestStateInternal;

/// These three return 0. A reset is an init for 16 kHz; the owner frees the state after the destroy.
int Calder_EchoTest_Init(EchoTestState* state, int sampleRate);
int Calder_EchoTest_Reset(EchoTestState* state);
int Calder_EchoTest_Destroy(EchoTestState* state);

/// Feeds one frame of 1 to `kMaxFrameSamples` samples. Invalid input changes nothing.
DetectorCode Calder_FeedFloatData(void* reserved, const float* samples, size_t count, bool noisePhase,
                                  EchoTestState* state);
DetectorCode Calder_FeedShortData(void* reserved, const int16_t* samples, size_t count, bool noisePhase,
                                  EchoTestState* state);

/// The highest noise floor and the highest smoothed residual so far; 0 for a null state.
float Calder_GetMaxNoise(const EchoTestState* state);
float Calder_GetMaxResidual(const EchoTestState* state);

}  // namespace HALVORAN_ECHOTEST
