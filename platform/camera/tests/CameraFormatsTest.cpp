/*
 * Checks, on caps written as text, which picture sizes are listed and which single format is
 * chosen for a wanted size and rate. No camera is opened: caps strings are parsed, handed to the
 * function under test, and the result is compared with a plain value or with other parsed caps.
 */
#include <gtest/gtest.h>

#include "platform/camera/linux/CameraFormats.h"
#include "tests/support/cameras/TestCameras.h"

namespace platform::camera {
namespace {

/// A typical USB camera: its larger sizes reach the full rate only compressed.
constexpr char kWebcam[] =
    "video/x-raw(memory:DMABuf),width=800,height=600,framerate=30/1;"
    "video/x-h264,width=3840,height=2160,framerate=30/1;"
    "video/x-raw,width=1920,height=1080,framerate=5/1;"
    "video/x-raw,width=1280,height=720,framerate={10/1,5/1};"
    "video/x-raw,width=640,height=480,framerate={30000/1001,15/1};"
    "image/jpeg,width=1920,height=1080,framerate=30/1;"
    "image/jpeg,width=1280,height=720,framerate={60/1,30/1};"
    "image/jpeg,width=640,height=480,framerate=30/1";
// Ranges instead of fixed values, so a chosen format has to be narrowed down to one size and rate.
constexpr char kAnySize[] = "video/x-raw,width=[16,4096],height=[16,2160],framerate=[1/1,60/1]";

class CameraFormatsTest : public testing::Test {
 protected:
  // gst_init() does nothing when repeated, so each test may call it.
  void SetUp() override { gst_init(nullptr, nullptr); }

  static GstPtr<GstCaps> Caps(const char* text) { return GstPtr<GstCaps>(gst_caps_from_string(text)); }

  support::TestCameras m_cameras;
};

TEST_F(CameraFormatsTest, ListsTheSizeOfEachDecodableFormat) {
  // The DMABuf and H.264 entries are left out. Sizes keep the order of the caps and are not
  // merged, so 1920x1080 appears once for raw and once for JPEG.
  EXPECT_EQ(FormatSizes(Caps(kWebcam).get()),
            (std::vector<PictureSize>{
                {1920, 1080}, {1280, 720}, {640, 480}, {1920, 1080}, {1280, 720}, {640, 480}}));
  // A range counts with its upper ends.
  EXPECT_EQ(FormatSizes(Caps(kAnySize).get()), (std::vector<PictureSize>{{4096, 2160}}));
}

// A rate slightly below the wish is good enough: 31 accepts 30000/1001, 16 accepts 15/1 and 6
// accepts 5/1, all uncompressed. At 1280x720 raw video reaches only 10/1, so a wish for 21 goes to
// JPEG at 30/1, not 60/1. 3840x2160 is offered only as H.264, hence the fall back to 1920x1080.
TEST_F(CameraFormatsTest, ChoosesTheCheapestFormatThatLosesNothing) {
  const struct {
    const char* offered;
    PictureSize size;
    int fps;
    const char* chosen;
  } cases[] = {
      {kWebcam, {640, 480}, 31, "video/x-raw,width=640,height=480,framerate=30000/1001"},
      {kWebcam, {320, 240}, 16, "video/x-raw,width=640,height=480,framerate=15/1"},
      {kWebcam, {640, 360}, 21, "image/jpeg,width=1280,height=720,framerate=30/1"},
      {kWebcam, {1920, 1080}, 6, "video/x-raw,width=1920,height=1080,framerate=5/1"},
      {kWebcam, {1920, 1080}, 61, "image/jpeg,width=1920,height=1080,framerate=30/1"},
      {kWebcam, {3840, 2160}, 21, "image/jpeg,width=1920,height=1080,framerate=30/1"},
      {kWebcam, {3840, 2160}, 61, "image/jpeg,width=1920,height=1080,framerate=30/1"},
      {kAnySize, {800, 450}, 25, "video/x-raw,width=800,height=450,framerate=25/1"},
  };
  for (const auto& [offered, size, fps, chosen] : cases) {
    const auto format = ChooseFormat(Caps(offered).get(), size, fps);
    // Both sides go through gst_caps_to_string(), so that the shorthand in the table, which leaves
    // out the field types, compares equal.
    EXPECT_STREQ(GstPtr<gchar>(gst_caps_to_string(format.get())).get(),
                 GstPtr<gchar>(gst_caps_to_string(Caps(chosen).get())).get());
  }
  // With nothing decodable on offer the result is null.
  EXPECT_FALSE(ChooseFormat(Caps("video/x-h264").get(), {640, 480}, 30));
}

}  // namespace
}  // namespace platform::camera
