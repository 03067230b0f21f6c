/*
 * Runs whole streams from simulated cameras and looks at the pictures that come out. The fixture's
 * callbacks put pictures and losses into inboxes, where the test body waits for them, while a
 * failed start leaves its reason in `m_error`. Each simulated camera can be given its own grey,
 * which shows whose picture arrived.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/camera/include/CameraStream.h"
#include "tests/support/Inbox.h"
#include "tests/support/cameras/Quadrants.h"
#include "tests/support/cameras/TestCameras.h"

namespace platform::camera {
namespace {

// Two neighbouring pixels share four bytes: U, Y of the left one, V, Y of the right one. For x =
// 81 the pair starts at byte 160 of the row, and the odd x selects pair[3].
support::Yuv ColourAt(const CameraPicture& picture, int x, int y) {
  const uint8_t* pair = picture.pixels.get() + ptrdiff_t{y} * picture.bytesPerRow + ptrdiff_t{x / 2} * 4;
  return {pair[1 + x % 2 * 2], pair[0], pair[2]};
}

testing::AssertionResult ShowsQuadrants(const CameraPicture& picture, int grey) {
  return support::ShowsQuadrants(picture.size.width, picture.size.height, grey,
                                 std::bind_front(&ColourAt, picture));
}

class CameraStreamTest : public testing::Test {
 protected:
  // The callbacks capture the fixture, so the stream must not outlive it; tests keep it in a local
  // variable.
  std::unique_ptr<CameraStream> Start(const CameraRequest& request) {
    // Takes out what an earlier stream left behind, which could have another size or come from
    // another camera.
    m_pictures.Take();
    return StartCamera(request,
                       {.onPicture = [this](CameraPicture picture) { m_pictures.Add(std::move(picture)); },
                        .onLost = [this](const CameraError& error) { m_losses.Add(error.text); }},
                       m_error);
  }

  /// The stream is gone by the time the picture is looked at.
  CameraPicture TakeOne(const CameraRequest& request) {
    const auto stream = Start(request);
    EXPECT_TRUE(stream) << m_error.text;
    // After a failed start there is no picture to wait for, so none is asked for.
    return m_pictures.Take(stream ? 1 : 0).at(0);
  }

  support::TestCameras m_cameras;
  support::Inbox<CameraPicture> m_pictures;
  support::Inbox<std::string> m_losses;
  CameraError m_error;
};

TEST_F(CameraStreamTest, DeliversTheChosenCameraAtTheRequestedSize) {
  m_cameras.Plug({.id = "raw", .grey = 100});
  m_cameras.Plug({.id = "jpeg", .kind = "jpeg", .grey = 180});
  for (const PictureSize size : {PictureSize{640, 480}, {1280, 720}, {320, 180}, {1600, 900}}) {
    // The greys differ, so a picture from the wrong camera fails the check.
    for (const auto& [id, grey] : {std::pair{"raw", 100}, {"jpeg", 180}}) {
      const CameraPicture picture = TakeOne({id, size});
      EXPECT_EQ(picture.size, size);
      EXPECT_TRUE(ShowsQuadrants(picture, grey)) << id << " at " << size.width;
    }
  }
  // A size of zero asks for no scaling: the camera's own 640x480 comes out.
  EXPECT_EQ(TakeOne({"raw", {0, 0}}).size, (PictureSize{640, 480}));
}

TEST_F(CameraStreamTest, AnotherShapeGetsBarsInsteadOfBeingStretched) {
  m_cameras.Plug({.id = "wide", .sizes = "640x360"});
  const CameraPicture picture = TakeOne({"wide", {320, 320}});
  // 640x360 fits into 320x320 at half size, as 320x180, which leaves bars of (320 - 180) / 2 = 70
  // rows. Row 60 is therefore black, with a luma of 16, and row 80 already shows the picture.
  EXPECT_EQ(ColourAt(picture, 80, 60).y, 16);
  EXPECT_EQ(ColourAt(picture, 80, 80).y, 81);
}

TEST_F(CameraStreamTest, DropsPicturesBeyondTheRate) {
  m_cameras.Plug({.id = "desk"});
  const auto start = std::chrono::steady_clock::now();
  const auto stream = Start({"desk", {640, 480}, 5});
  ASSERT_GE(m_pictures.Take(5).size(), 5U);
  // Five pictures at 5 a second span four gaps of 200 ms, about 800 ms. The lower bound leaves
  // room for uneven timing, yet catches a stream that ignores the rate.
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(CameraStreamTest, AStartThatFailsSaysWhy) {
  m_cameras.Plug({.id = "broken", .kind = "broken"});

  for (const auto& [id, reason] :
       {std::pair{"absent", "there is no such camera"}, {"broken", "The test camera is broken."}}) {
    EXPECT_FALSE(Start({id, {640, 480}}));
    EXPECT_EQ(m_error.text, reason);
  }
  // A failed start reports through its return value and the error alone; `onLost` is for streams
  // that had started.
  EXPECT_EQ(m_losses.Size(), 0U);
}

TEST_F(CameraStreamTest, OnlyItsOwnCameraLeavingEndsAStream) {
  m_cameras.Plug({.id = "desk"});
  m_cameras.Plug({.id = "other"});
  const auto stream = Start({"desk", {640, 480}});

  m_cameras.Unplug("other");
  // Clears pictures from before the unplugging, so that the next three prove that the stream still
  // runs.
  m_pictures.Take();
  EXPECT_GE(m_pictures.Take(3).size(), 3U);
  EXPECT_EQ(m_losses.Size(), 0U);

  m_cameras.Unplug("desk");
  EXPECT_EQ(m_losses.Take(1), std::vector<std::string>{"the camera was unplugged"});
}

}  // namespace
}  // namespace platform::camera
