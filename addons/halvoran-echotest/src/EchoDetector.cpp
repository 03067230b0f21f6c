#include "addons/halvoran-echotest/src/EchoDetector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <span>

#if defined(__FAST_MATH__) || FLT_EVAL_METHOD != 0
#error "The detector relies on exact single-precision arithmetic, infinities and NaNs included."
#endif

namespace HALVORAN_ECHOTEST {
namespace {

constexpr int kDefaultSampleRate = 16000;
constexpr float kWarmingUp = -1;
/// Levels in multiples of the noise floor: from the first on a frame is no longer background, from
/// the second on it is a jump.
constexpr float kBackgroundRatio = 5;
constexpr float kJumpRatio = 10;
constexpr float kResidualRatio = 3;
constexpr double kAudibleResidual = 0.01;

bool IsValidInput(const void* samples, size_t count, const EchoTestState* state) {
  return samples && count > 0 && count <= EchoTestState::kMaxFrameSamples && state;
}

int32_t FramesIn(int32_t milliseconds, size_t frameSamples, const EchoTestState& state) {
  return static_cast<int32_t>(int64_t{state.sample_rate} * milliseconds / 1000 /
                              static_cast<int64_t>(frameSamples));
}

float calculateRMS(std::span<const float> samples) {
  float sum = 0;
  for (const float sample : samples) sum += sample * sample;
  return std::sqrt(sum / static_cast<float>(samples.size()));
}

/// The weight is 1 - 0.95 in single precision, which is not the float nearest to 0.05.
float FollowSlowly(float smoothed, float level) { return smoothed * 0.95F + level * (1 - 0.95F); }

float FollowQuickly(float smoothed, float level) { return smoothed * 0.7F + level * 0.3F; }

void update_smooth_noise_level(float level, EchoTestState& state) {
  float& smoothed = state.smooth_noise_level;
  smoothed = level > smoothed ? FollowSlowly(smoothed, level) : FollowQuickly(smoothed, level);
}

float computeSlidingWindowMin(float level, int32_t frame, EchoTestState& state) {
  auto& window = state.noise_window;
  while (!window.empty() && window.back().level > level) window.pop_back();
  window.push_back({frame, level});
  if (state.noise_frame_index < state.noise_window_frames) return kWarmingUp;

  const auto [oldestFrame, minimum] = window.front();
  if (oldestFrame == frame - state.noise_window_frames) window.pop_front();
  return minimum;
}

/// Counts a jump, unless it belongs to the previous one. True from the second jump on.
bool CountJump(size_t frameSamples, EchoTestState& state) {
  const float frameMs = static_cast<float>(frameSamples) / static_cast<float>(state.sample_rate) * 1000;
  const int32_t gap = std::max(1, static_cast<int32_t>(static_cast<float>(state.jump_interval_ms) / frameMs));
  if (state.noise_frame_index - state.last_jump_frame < gap) return false;
  state.last_jump_frame = state.noise_frame_index;
  return state.jump_count++ > 0;
}

DetectorCode noise_level_tracking(std::span<const float> samples, EchoTestState& state) {
  const float level = calculateRMS(samples);
  const float floor = computeSlidingWindowMin(state.smooth_noise_level, state.noise_frame_index, state);
  const bool noisy = floor > state.noise_threshold;
  // Negative while warming up, and infinite or NaN over a floor of zero.
  const float ratio = level / floor;

  if (noisy && ratio >= kJumpRatio && CountJump(samples.size(), state)) return kRepeatedJump;
  if (ratio < kBackgroundRatio) update_smooth_noise_level(level, state);
  state.noise_floor = floor;
  state.max_noise = std::max(state.max_noise, floor);
  return noisy ? kNoiseAboveThreshold : kNothingToReport;
}

DetectorCode residual_level_tracking(std::span<const float> samples, EchoTestState& state) {
  const float residual = FollowSlowly(state.smooth_residual_level, calculateRMS(samples));
  state.smooth_residual_level = residual;
  state.max_residual = std::max(state.max_residual, residual);

  if (state.residual_frame_count < state.residual_skip_frames) return kNothingToReport;
  if (residual - state.noise_floor > state.echo_threshold) return kEchoFound;
  if (double{residual} > kAudibleResidual && residual / state.smooth_noise_level > kResidualRatio) {
    return kResidualAboveNoise;
  }
  return kNothingToReport;
}

}  // namespace

void EchoTestStateInternal::Reset() {
  smooth_noise_level = noise_floor = smooth_residual_level = max_noise = max_residual = 0;
  noise_frame_index = residual_frame_count = jump_count = 0;
  noise_window.clear();
}

int Calder_EchoTest_Init(EchoTestState* state, int sampleRate) {
  state->Reset();
  state->noise_window_ms = 800;
  state->jump_interval_ms = 500;
  state->residual_skip_ms = 300;
  state->sample_rate = sampleRate;
  state->noise_threshold = 0.02F;
  state->echo_threshold = 0.04F;
  return 0;
}

int Calder_EchoTest_Reset(EchoTestState* state) { return Calder_EchoTest_Init(state, kDefaultSampleRate); }

int Calder_EchoTest_Destroy(EchoTestState* /*state*/) { return 0; }

DetectorCode Calder_FeedFloatData(void* /*reserved*/, const float* samples, size_t count, bool noisePhase,
                                  EchoTestState* state) {
  if (!IsValidInput(samples, count, state)) return kInvalidInput;

  if (noisePhase) {
    state->noise_window_frames = FramesIn(state->noise_window_ms, count, *state);
    const DetectorCode code = noise_level_tracking({samples, count}, *state);
    ++state->noise_frame_index;
    return code;
  }
  state->residual_skip_frames = std::max(1, FramesIn(state->residual_skip_ms, count, *state));
  const DetectorCode code = residual_level_tracking({samples, count}, *state);
  ++state->residual_frame_count;
  return code;
}

DetectorCode Calder_FeedShortData(void* reserved, const int16_t* samples, size_t count, bool noisePhase,
                                  EchoTestState* state) {
  if (!IsValidInput(samples, count, state)) return kInvalidInput;

  // The division is in double precision.
  std::transform(samples, samples + count, state->frame_buffer.begin(),
                 [](int16_t sample) { return static_cast<float>(sample / 32767.0); });
  return Calder_FeedFloatData(reserved, state->frame_buffer.data(), count, noisePhase, state);
}

float Calder_GetMaxNoise(const EchoTestState* state) { return state ? state->max_noise : 0; }

float Calder_GetMaxResidual(const EchoTestState* state) { return state ? state->max_residual : 0; }

}  // namespace HALVORAN_ECHOTEST
