#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "addons/halvoran-echotest/src/EchoDetector.h"

namespace HALVORAN_ECHOTEST {
namespace {

constexpr bool kNoise = true;
constexpr bool kResidual = false;

/// Frames of 10 ms: the window has 80 of them, jumps count 50 apart, and 30 residual frames pass unjudged.
class EchoDetectorTest : public testing::Test {
 protected:
  EchoDetectorTest() { Calder_EchoTest_Init(&m_state, 48000); }

  /// Feeds frames of a constant level and answers their codes as digits.
  std::string Feed(bool phase, int frames, float level) {
    const std::vector<float> samples(480, level);
    std::string codes;
    while (frames-- > 0) {
      codes += std::to_string(Calder_FeedFloatData(nullptr, samples.data(), samples.size(), phase, &m_state));
    }
    return codes;
  }

  void Restart() { Calder_EchoTest_Init(&m_state, 48000); }

  EchoTestState m_state;
};

std::string Times(size_t count, char code) { return std::string(count, code); }

TEST_F(EchoDetectorTest, ComputesItsLevelsToTheBit) {
  std::minstd_rand generator;
  const auto feedRandom = [&](bool phase, int amplitude) {
    std::vector<int16_t> samples(480);
    for (int16_t& sample : samples) {
      sample = static_cast<int16_t>(generator() % (2 * amplitude + 1) - amplitude);
    }
    Calder_FeedShortData(nullptr, samples.data(), samples.size(), phase, &m_state);
  };
  for (int frame = 0; frame < 200; ++frame) feedRandom(kNoise, 300 + frame % 7 * 20);
  for (int frame = 0; frame < 50; ++frame) feedRandom(kResidual, 2000);

  // From a separate model that rounds after every operation.
  EXPECT_EQ(m_state.smooth_noise_level, 0x1.7e81p-8F);
  EXPECT_EQ(Calder_GetMaxNoise(&m_state), 0x1.7176cep-8F);
  EXPECT_EQ(Calder_GetMaxResidual(&m_state), 0x1.0a4e1ap-5F);
}

TEST_F(EchoDetectorTest, ReportsNoiseOnceTheWholeWindowIsAboveTheThreshold) {
  EXPECT_EQ(Feed(kNoise, 80, 0.05), Times(80, '0'));
  EXPECT_EQ(m_state.noise_floor, -1);
  EXPECT_EQ(Calder_GetMaxNoise(&m_state), 0);
  // The smoothed level passed 0.02 at frame 10.
  EXPECT_EQ(Feed(kNoise, 20, 0.05), Times(10, '0') + Times(10, '2'));
}

TEST_F(EchoDetectorTest, ToleratesOneJumpAndWhatFollowsItClosely) {
  Feed(kNoise, 300, 0.03);
  EXPECT_EQ(Feed(kNoise, 52, 0.9), Times(50, '2') + "12");
}

TEST_F(EchoDetectorTest, JudgesTheResidualAgainstTheNoise) {
  const std::pair<float, char> cases[] = {{0.009, '0'}, {0.03, '3'}, {0.2, '4'}};
  for (const auto& [level, code] : cases) {
    Restart();
    Feed(kNoise, 200, 0.001);
    EXPECT_EQ(Feed(kResidual, 100, level), Times(30, '0') + Times(70, code)) << level;
  }
}

TEST_F(EchoDetectorTest, RefusesInvalidInput) {
  const std::vector<int16_t> samples(4097);
  EXPECT_EQ(Calder_FeedShortData(nullptr, samples.data(), 4097, kNoise, &m_state), 6);
  EXPECT_EQ(Calder_FeedShortData(nullptr, samples.data(), 0, kNoise, &m_state), 6);
  EXPECT_EQ(Calder_FeedShortData(nullptr, samples.data(), 1, kNoise, nullptr), 6);
  EXPECT_EQ(Calder_FeedFloatData(nullptr, nullptr, 1, kNoise, &m_state), 6);
  EXPECT_EQ(m_state.noise_frame_index, 0);
  EXPECT_EQ(Calder_FeedShortData(nullptr, samples.data(), 4096, kNoise, &m_state), 0);
}

}  // namespace
}  // namespace HALVORAN_ECHOTEST
