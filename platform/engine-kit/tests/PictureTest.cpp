#include <gtest/gtest.h>

#include "platform/engine-kit/linux/CameraDevices.h"
#include "platform/engine-kit/linux/Picture.h"
#include "platform/engine-kit/tests/TestFrame.h"

namespace platform::engine_kit {
namespace {

using enum VireoScaleMode;

TEST(PictureTest, TakesTheSizeThatAProfileAsksFor) {
  FramePool pool;
  const Picture picture = Picture::Copy(TestFrame(640, 480).data, pool).value();
  const struct {
    VireoVideoSolution profile;
    int32_t width, height;
  } cases[] = {
      {{320, 180, 1, 0, kFit}, 240, 180},
      {{320, 1000, 1, 0, kFit}, 320, 240},
      {{1280, 720, 1, 0, kFit}, 640, 480},
      {{1, 16384, 1, 0, kFit}, 1, 1},
      {{320, 180, 1, 0, VireoScaleMode{9}}, 240, 180},
      {{101, 999, 1, 0, kStretch}, 101, 999},
      {{1280, 720, 1, 0, kCrop}, 1280, 720},
      {{16384, 1, 1, 0, kCrop}, 16384, 1},
  };
  for (const auto& [profile, width, height] : cases) {
    const Picture scaled = picture.Scale(profile, pool).value();
    EXPECT_EQ(std::pair(scaled.width, scaled.height), std::pair(width, height));
  }
}

TEST(PictureTest, CropsAroundTheCentre) {
  FramePool pool;
  const TestFrame wide(32, 8);
  const Picture cropped = Picture::Copy(wide.data, pool)->Scale({8, 8, 1, 0, kCrop}, pool).value();

  VireoVideoFrameData centre = wide.data;
  centre.width = 8;
  centre.yBuffer += 12;
  centre.uBuffer += 6;
  centre.vBuffer += 6;
  EXPECT_EQ(SamplesOf(cropped.View()), SamplesOf(centre));
}

TEST(PictureTest, ABufferIsUsedAgainOnlyOnceItIsLetGo) {
  FramePool pool;
  auto lent = pool.Acquire(100);
  const uint64_t id = lent->Id();
  EXPECT_NE(pool.Acquire(100)->Id(), id);
  lent.reset();
  EXPECT_EQ(pool.Acquire(100)->Id(), id);
  EXPECT_EQ(pool.Acquire(200)->Size(), 200u);
}

TEST(PictureTest, TheCameraRunsInTheFormatThatSuitsBest) {
  using camera::PictureSize;
  const PictureSize formats[] = {{320, 240}, {1920, 1080}, {640, 480}, {1280, 720}};
  const std::pair<PictureSize, PictureSize> cases[] = {{{640, 480}, {640, 480}},
                                                       {{640, 360}, {1280, 720}},
                                                       {{400, 400}, {640, 480}},
                                                       {{3840, 2160}, {1920, 1080}}};
  for (const auto& [wanted, chosen] : cases) EXPECT_EQ(ChooseSize(formats, wanted), chosen) << wanted.width;
}

}  // namespace
}  // namespace platform::engine_kit
