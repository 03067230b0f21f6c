// The shipped library against the test cameras.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "libs/halvoran-video/tests/Observers.h"
#include "tests/support/Files.h"
#include "tests/support/cameras/Quadrants.h"
#include "tests/support/cameras/TestCameras.h"

namespace HALVORAN_VIDEO {
namespace {

using enum StatusCode;
using Lines = std::vector<std::string>;

class VideoLibraryTest : public testing::Test {
 protected:
  ~VideoLibraryTest() override {
    m_engine.UnbindVideoDeviceObserver(&m_observer);
    m_engine.StopCapture();
    m_engine.Uninit();
  }

  StatusCode Start(const char* id, unsigned width = 320, unsigned height = 240, unsigned fps = 30) {
    m_engine.SetVideoProfile(width, height, fps, {});
    return m_engine.StartCapture(id, &m_recorder);
  }

  /// Whether the next frame to arrive shows the camera with that grey, at that size.
  testing::AssertionResult Shows(int grey, int width = 320, int height = 240) {
    m_recorder.frames.Take();
    const auto frame = m_recorder.frames.Take(1).at(0);
    if (frame.width != width || frame.height != height) {
      return testing::AssertionFailure() << frame.width << 'x' << frame.height;
    }
    return support::I420ShowsQuadrants(frame.planes.data(), width, height, grey);
  }

  support::TestCameras m_cameras;
  IVideoDeviceEngine& m_engine = *CreateVideoDeviceManager(nullptr, 0);
  ChangeRecorder m_observer;
  FrameRecorder m_recorder;
};

TEST_F(VideoLibraryTest, ListsCamerasAndTheirSizes) {
  m_cameras.Plug({.id = "lid", .name = "Front", .kind = "builtin", .sizes = "1280x720 640x480"});
  m_cameras.Plug({.id = "studio", .kind = "virtual"});

  VideoDevice devices[kMaxDeviceNumber];
  unsigned count = 0;
  ASSERT_EQ(m_engine.VideoDevices(devices, count), SUCCESS);
  ASSERT_EQ(support::DescribeDevices(devices, static_cast<int>(count)), "[lid studio]");
  EXPECT_THAT(devices[0], testing::FieldsAre(testing::_, testing::StrEq("Front"), true, false));
  EXPECT_THAT(devices[1], testing::FieldsAre(testing::_, testing::_, false, true));

  VideoResolution sizes[kMaxSupportResolutionNumber];
  ASSERT_EQ(m_engine.DeviceSupportResolutions("lid", sizes, count), SUCCESS);
  EXPECT_THAT(std::vector(sizes, sizes + count),
              testing::ElementsAre(testing::FieldsAre(1280, 720), testing::FieldsAre(640, 480)));
  EXPECT_EQ(m_engine.DeviceSupportResolutions("absent", sizes, count), FAILED);
  EXPECT_EQ(m_engine.DeviceSupportResolutions(nullptr, sizes, count), FAILED);
}

TEST_F(VideoLibraryTest, HotPlugReachesTheObserverAndLeavesTheChoiceAlone) {
  m_cameras.Plug({.id = "a"});
  bool cameraSet = false;
  m_engine.Init(cameraSet);
  m_engine.BindVideoDeviceObserver(&m_observer);

  m_cameras.Plug({.id = "b"});
  EXPECT_EQ(m_observer.changes.Take(1), Lines{"added [b]: [a] -> [a b]"});
  m_cameras.Unplug("a");
  EXPECT_EQ(m_observer.changes.Take(1), Lines{"removed [a]: [a b] -> [b]"});
  VideoDevice current{};
  EXPECT_EQ(m_engine.CurrentVideoDevice(current), DEVICE_NOT_EXIST);

  m_cameras.Plug({.id = "a"});
  EXPECT_EQ(m_observer.changes.Take(1), Lines{"added [a]: [b] -> [b a]"});
  EXPECT_EQ(m_engine.CurrentVideoDevice(current), SUCCESS);
  EXPECT_STREQ(current.id, "a");
}

TEST_F(VideoLibraryTest, PicturesArriveAsI420AtTheRequestedSize) {
  m_cameras.Plug({.id = "desk", .sizes = "640x480 1280x720 101x101", .grey = 170});
  for (const auto& [width, height] : {std::pair{1280, 720}, {320, 240}, {1920, 1080}, {101, 101}, {53, 53}}) {
    ASSERT_EQ(Start("desk", width, height), SUCCESS);
    EXPECT_TRUE(Shows(170, width, height)) << width;
    m_engine.StopCapture();
  }
}

TEST_F(VideoLibraryTest, AStartThatFailsSaysSoAndTheNextOneWorks) {
  EXPECT_EQ(Start("desk"), FAILED) << "no camera at all";
  m_cameras.Plug({.id = "desk", .grey = 100});
  m_cameras.Plug({.id = "broken", .kind = "broken"});
  for (const char* id : {"absent", "broken", static_cast<const char*>(nullptr)}) EXPECT_EQ(Start(id), FAILED);
  EXPECT_EQ(Start("desk", 4001, 240), FAILED);

  ASSERT_EQ(Start("desk"), SUCCESS);
  EXPECT_TRUE(Shows(100));
}

TEST_F(VideoLibraryTest, ACaptureBelongsToWhoeverStartedIt) {
  m_cameras.Plug({.id = "a", .grey = 100});
  m_cameras.Plug({.id = "b", .grey = 200});
  ASSERT_EQ(Start("a"), SUCCESS);

  FrameRecorder latecomer;
  EXPECT_EQ(m_engine.StartCapture("b", &latecomer), SUCCESS);
  m_engine.UnbindVideoFrameObserver(&latecomer);
  EXPECT_TRUE(Shows(100));

  m_engine.UnbindVideoFrameObserver(&m_recorder);
  ASSERT_EQ(Start("b"), SUCCESS);
  EXPECT_TRUE(Shows(200));
  EXPECT_EQ(latecomer.frames.Size(), 0U);
}

TEST_F(VideoLibraryTest, SurvivesUnpluggingDuringCapture) {
  const support::TempDir logs;
  DestroyVideoDeviceManager();
  ASSERT_EQ(CreateVideoDeviceManager(logs.Path().c_str(), 0), &m_engine);
  m_cameras.Plug({.id = "desk", .grey = 100});
  ASSERT_EQ(Start("desk"), SUCCESS);

  m_cameras.Unplug("desk");
  EXPECT_TRUE(support::WaitFor([&] {
    return support::ReadLogs(logs.Path()).find("[VIDEO]: onVideoError:0 the camera was unplugged") !=
           std::string::npos;
  }));

  m_engine.StopCapture();
  const std::string log = support::ReadLogs(logs.Path());
  size_t place = log.find("[VIDEO]: entry -[VideoCaptureMacImpl stopCapture]");
  for (const char* line :
       {"stopCapture waitForCaptureChangeToFinish begin", "stopCapture waitForCaptureChangeToFinish end",
        "stopCaptureInBackground AVCaptureSession stopRunning start",
        "stopCaptureInBackground AVCaptureSession stopRunning end",
        "stopCaptureInBackground signalCaptureChangeEnd start",
        "stopCaptureInBackground signalCaptureChangeEnd end"}) {
    place = log.find(std::string("[VIDEO]: VideoCaptureMacImpl::") + line + "\n", place);
    EXPECT_NE(place, std::string::npos) << line;
  }

  m_cameras.Plug({.id = "desk", .grey = 200});
  ASSERT_EQ(Start("desk"), SUCCESS);
  EXPECT_TRUE(Shows(200));
}

TEST_F(VideoLibraryTest, UnbindingWaitsForACallInFlight) {
  /// Stays in each call for long enough that an unbinding which does not wait returns first.
  struct Dawdler : ChangeRecorder, IVideoFrameObserver {
    void OnDevicesAdded(Cameras, int, Cameras, int, Cameras, int) override { Dawdle(); }
    bool OnVideoFrame(const void*, int, int, unsigned long long) override { return Dawdle(), true; }
    void Dawdle() {
      ++entered;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ++left;
    }
    std::atomic<int> entered = 0;
    std::atomic<int> left = 0;
  } dawdler;

  m_engine.BindVideoDeviceObserver(&dawdler);
  m_cameras.Plug({.id = "slow"});
  ASSERT_TRUE(support::WaitFor([&] { return dawdler.entered == 1; }));
  m_engine.UnbindVideoDeviceObserver(&dawdler);
  EXPECT_EQ(dawdler.left, 1);

  m_engine.StartCapture("slow", &dawdler);
  ASSERT_TRUE(support::WaitFor([&] { return dawdler.entered > 1; }));
  m_engine.UnbindVideoFrameObserver(&dawdler);
  EXPECT_EQ(dawdler.left, dawdler.entered);
}

}  // namespace
}  // namespace HALVORAN_VIDEO
