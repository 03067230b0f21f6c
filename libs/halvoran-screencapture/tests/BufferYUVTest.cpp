#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "libs/halvoran-screencapture/src/BufferYUV.h"
#include "tests/support/desktop/Pixels.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

using platform::Size;
using platform::graphics::Image;

void Translate(BufferYUV& buffer, const Image& image) {
  buffer.TranslateARGB(image.GetSize().width, image.GetSize().height, image.Pixels().data);
}

TEST(BufferYUV, HasEvenSidesAndStridesOfFour) {
  const std::tuple<Size, Size, int, int> cases[] = {
      {{1921, 1081}, {1920, 1080}, 1920, 960},
      {{1366, 768}, {1366, 768}, 1368, 684},
      {{1002, 600}, {1002, 600}, 1004, 504},
      {{3, 5}, {2, 4}, 4, 4},
      {{1, 1}, {0, 0}, 0, 0},
  };
  BufferYUV buffer;
  for (const auto& [source, size, lumaStride, chromaStride] : cases) {
    Translate(buffer, Image(source));
    EXPECT_EQ((Size{buffer.GetWidth(), buffer.GetHeight()}), size);
    EXPECT_EQ(std::tuple(buffer.GetStrideY(), buffer.GetStrideU(), buffer.GetStrideV()),
              std::tuple(lumaStride, chromaStride, chromaStride));
  }
}

TEST(BufferYUV, ConvertsAnOddPictureIntoThePlanesOfTheLastOne) {
  BufferYUV buffer;
  Translate(buffer, Image({6, 4}));
  const auto planes = std::tuple(buffer.GetBufferY(), buffer.GetBufferU(), buffer.GetBufferV());

  const Image picture({7, 5});
  support::Fill(picture.Pixels().Crop({4, 2, 2, 2}), support::kRed);
  Translate(buffer, picture);
  EXPECT_EQ(std::tuple(buffer.GetBufferY(), buffer.GetBufferU(), buffer.GetBufferV()), planes);
  EXPECT_EQ(buffer.GetBufferY()[3 * 8 + 3], 16);
  EXPECT_NEAR(buffer.GetBufferY()[3 * 8 + 4], 82, 1);
  EXPECT_NEAR(buffer.GetBufferU()[1 * 4 + 2], 90, 1);
  EXPECT_NEAR(buffer.GetBufferV()[1 * 4 + 2], 240, 1);
}

TEST(BufferYUV, ConvertsChangedPartsIntoWhatConvertingTheWholePictureGives) {
  // Odd places and sides, which share chroma with pixels outside them, a part beyond the picture, and one in
  // the odd last column that is left out.
  const std::vector<platform::Rect> changed{{3, 1, 5, 3}, {11, 8, 1, 1}, {-4, 12, 9, 20}, {20, 0, 1, 5}};
  const Image before({21, 15});
  const Image after({21, 15});
  support::Fill(before.Pixels(), support::kBlue);
  support::Fill(after.Pixels(), support::kBlue);
  for (const platform::Rect& part : changed) support::Fill(after.Pixels().Crop(part), support::kYellow);

  BufferYUV partly;
  Translate(partly, before);
  partly.TranslateARGB(21, 15, after.Pixels().data, changed);
  BufferYUV wholly;
  Translate(wholly, after);
  const auto bytes = [](const uint8_t* plane, int stride, int rows) {
    return std::vector(plane, plane + static_cast<ptrdiff_t>(stride) * rows);
  };
  EXPECT_EQ(bytes(partly.GetBufferY(), partly.GetStrideY(), 14), bytes(wholly.GetBufferY(), 20, 14));
  EXPECT_EQ(bytes(partly.GetBufferU(), partly.GetStrideU(), 7), bytes(wholly.GetBufferU(), 12, 7));
  EXPECT_EQ(bytes(partly.GetBufferV(), partly.GetStrideV(), 7), bytes(wholly.GetBufferV(), 12, 7));

  const Image narrower({20, 15});
  support::Fill(narrower.Pixels(), support::kBlue);
  partly.TranslateARGB(20, 15, narrower.Pixels().data, {});
  Translate(wholly, narrower);
  EXPECT_EQ(bytes(partly.GetBufferY(), 20, 14), bytes(wholly.GetBufferY(), 20, 14))
      << "a picture of another size is converted whole";
}

TEST(BufferYUV, GivesBackTheMemoryOfALargerPicture) {
  BufferYUV buffer;
  Translate(buffer, Image({3840, 2160}));
  Translate(buffer, Image({640, 480}));
  const auto held = [](const uint8_t* plane) { return malloc_usable_size(const_cast<uint8_t*>(plane)); };
  EXPECT_LT(held(buffer.GetBufferY()), 2 * 640 * 480);
  EXPECT_LT(held(buffer.GetBufferU()) + held(buffer.GetBufferV()), 640 * 480);
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
