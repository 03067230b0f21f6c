/*
 * Checks how a card's picture is described to the kit and how the ring passes on its sound. Both
 * tests work on buffers in memory and compare sizes, pointers or contents.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "addons/halvoran-vireo/src/share/CardMedia.h"

namespace HALVORAN_VIREO {
namespace {

TEST(CardFrame, IsDescribedAsTheCameraPackedIt) {
  struct Case {
    int width, height, evenWidth, evenHeight, chromaWidth, chromaHeight;
  };
  // The odd sides of the last case tell rounding apart: 1279x719 is described as 1278x718, its Y
  // stride stays 1279, and its chroma planes round up to 640x360.
  for (const Case& c : {Case{1920, 1080, 1920, 1080, 960, 540}, Case{1366, 768, 1366, 768, 683, 384},
                        Case{1279, 719, 1278, 718, 640, 360}}) {
    SCOPED_TRACE(c.width);
    const int chromaBytes = c.chromaWidth * c.chromaHeight;
    const std::vector<uint8_t> picture(c.width * c.height + 2 * chromaBytes);

    const kit::VireoScreenFrameData frame = DescribeCardFrame(picture.data(), c.width, c.height, 0);

    EXPECT_EQ(std::pair(frame.width, frame.height), std::pair(c.evenWidth, c.evenHeight));
    EXPECT_EQ(std::tuple(frame.yStride, frame.uStride, frame.vStride),
              std::tuple(c.width, c.chromaWidth, c.chromaWidth));
    EXPECT_EQ(frame.uBuffer - frame.yBuffer, c.width * c.height);
    // The V plane has to end exactly where the packed picture does.
    EXPECT_EQ(frame.vBuffer + chromaBytes, picture.data() + picture.size());
  }
}

TEST(CardAudioRing, ServesRequestsOfAnyLengthWithoutLosingOrOverrunning) {
  constexpr size_t kBlockFrames = 480;
  CardAudioRing ring;
  ASSERT_TRUE(ring.Init(48000, 16, 2));
  // Numbered from 1 to 1440, so that a 0 can never be a frame that was sent.
  std::vector<uint32_t> sent(3 * kBlockFrames);  // one element per stereo frame
  std::iota(sent.begin(), sent.end(), 1);
  for (size_t start = 0; start < sent.size(); start += kBlockFrames) ring.Write(&sent[start]);

  std::vector<uint32_t> played;
  // The first three requests take 1280 of the 1440 frames, so the fourth gets the 160 that are
  // left and the fifth gets none.
  for (const auto& [asked, given] :
       {std::pair<size_t, size_t>{100, 100}, {480, 480}, {700, 700}, {480, 160}, {480, 0}}) {
    // The spare zeroed element shows whether `Read` wrote past the frames it reports.
    std::vector<uint32_t> buffer(asked + 1);
    ASSERT_EQ(ring.Read(buffer.data(), asked), given);
    EXPECT_EQ(buffer[given], 0U);
    played.insert(played.end(), buffer.data(), buffer.data() + given);
  }
  EXPECT_EQ(played, sent);
}

}  // namespace
}  // namespace HALVORAN_VIREO
