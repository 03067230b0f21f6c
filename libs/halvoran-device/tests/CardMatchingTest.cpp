#include <gtest/gtest.h>

#include <vector>

#include "libs/halvoran-device/src/CardMatching.h"

namespace HALVORAN_DEVICE {
namespace {

TEST(CardMatching, SplitsAnIdAtItsFirstSeparator) {
  const char* const cases[][3] = {{"2935000c#@#A1B2", "2935000c", "A1B2"},
                                  {"a#@#b#@#c", "a", "b#@#c"},
                                  {"a#@#", "a", ""},
                                  {"plain", "plain", "plain"},
                                  {"#@#b", "#@#b", "#@#b"}};
  for (const auto& [id, camera, sound] : cases) {
    EXPECT_EQ(splitCardId(id).camera, camera);
    EXPECT_EQ(splitCardId(id).sound, sound);
  }
}

TEST(CardMatching, FindsTheCardsOwnDeviceAndNeverJustAny) {
  const std::vector<DeviceInfo> devices{
      {.deviceID = "webcam-B"}, {.deviceID = "2935000c-A"}, {.deviceID = "2935000c-B"}};
  EXPECT_EQ(findDeviceId(devices, "2935000c"), "2935000c-A");
  EXPECT_EQ(findDeviceId(devices, "2935000c", "B"), "2935000c-B");
  EXPECT_EQ(findDeviceId(devices, "2935000c", "C"), "2935000c-A");
  EXPECT_EQ(findDeviceId(devices, "other", "B"), std::nullopt);
  EXPECT_EQ(findDeviceId(devices, ""), std::nullopt);
}

TEST(CardMatching, ChoosesTheTallestSizeThatFits) {
  const std::pair<std::vector<HALVORAN_VIDEO::VideoResolution>, std::pair<int, int>> cases[] = {
      {{{1280, 720}, {1920, 1080}, {3840, 2160}}, {1920, 1080}},
      {{{2560, 1080}, {960, 720}, {1280, 720}, {1600, 1200}}, {960, 720}},
      {{{3840, 2160}, {2560, 1440}}, {3840, 2160}},
      {{}, {0, 0}}};
  for (const auto& [sizes, expected] : cases) {
    const auto [width, height] = chooseResolution(sizes, 1920, 1080);
    EXPECT_EQ(std::pair(width, height), expected);
  }
}

}  // namespace
}  // namespace HALVORAN_DEVICE
