// The engine's decisions, over a fake camera service.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "libs/halvoran-video/src/VideoDeviceEngine.h"
#include "libs/halvoran-video/src/VideoDeviceInfo.h"
#include "libs/halvoran-video/tests/FakeCameraService.h"
#include "libs/halvoran-video/tests/Observers.h"

namespace HALVORAN_VIDEO {
namespace {

using enum StatusCode;
using platform::camera::Camera;
using Lines = std::vector<std::string>;

class Veto : public IVideoRenderObserver {
 public:
  bool OnSetDevice(const char* deviceId) override {
    asked.emplace_back(deviceId);
    return asked.back() != "refused";
  }

  Lines asked;
};

class VideoDeviceEngineTest : public testing::Test {
 protected:
  void Attach(const Lines& ids) {
    m_service.cameras.emplace();
    for (const std::string& id : ids) m_service.cameras->push_back({.id = id, .name = "The " + id});
  }

  /// Starts from the opposite of each answer, so that an `Init` which writes nothing shows.
  void ExpectInit(bool cameraSet) {
    bool answer = !cameraSet;
    EXPECT_EQ(m_engine.Init(answer), SUCCESS);
    EXPECT_EQ(answer, cameraSet);
  }

  std::string CurrentName() {
    VideoDevice device{};
    const StatusCode status = m_engine.CurrentVideoDevice(device);
    return status == SUCCESS ? device.name : "status " + std::to_string(static_cast<int>(status));
  }

  platform::camera::FakeCameraService m_service;
  FrameRecorder m_recorder;
  VideoDeviceEngine m_engine;
  ChangeRecorder m_observer;
};

TEST_F(VideoDeviceEngineTest, SelectsOnlyAFreeCameraThatTheRenderObserverAccepts) {
  Attach({"busy", "refused", "free", "spare"});
  m_service.inUse = {"busy"};
  m_service.isAccessAllowed = false;
  Veto veto;
  Veto stranger;
  m_engine.BindVideoRenderObserver(&veto);
  m_engine.BindVideoRenderObserver(nullptr);
  m_engine.UnbindVideoRenderObserver(&stranger);
  EXPECT_EQ(CurrentName(), "status 1");
  ExpectInit(true);

  const std::pair<const char*, StatusCode> cases[] = {{"free", SUCCESS},
                                                      {"absent", DEVICE_NOT_EXIST},
                                                      {"busy", DEVICE_STATUS_ABNORMAL},
                                                      {"refused", FAILED},
                                                      {nullptr, FAILED}};
  for (const auto& [id, status] : cases) {
    EXPECT_EQ(m_engine.SetVideoDevice(id), status);
    EXPECT_EQ(CurrentName(), "The free");
  }
  EXPECT_EQ(veto.asked, (Lines{"refused", "free", "refused"}));

  m_engine.UnbindVideoRenderObserver(&veto);
  EXPECT_EQ(m_engine.SetVideoDevice("refused"), SUCCESS);
  EXPECT_EQ(CurrentName(), "The refused");
}

TEST_F(VideoDeviceEngineTest, TheRenderObserverIsAskedWithNoLockThatItCouldNeed) {
  // Asks another thread, as an observer that waits for the main thread does, which reads the selection.
  struct Relay : IVideoRenderObserver {
    bool OnSetDevice(const char* deviceId) override {
      auto answer = std::async(std::launch::async, [this] {
        VideoDevice device{};
        engine->CurrentVideoDevice(device);
        return std::string(device.id);
      });
      heard = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready
                  ? deviceId + std::string(" while ") + answer.get()
                  : "stuck";
      return true;
    }
    IVideoDeviceEngine* engine = nullptr;
    std::string heard;
  } relay;
  relay.engine = &m_engine;
  Attach({"a", "b"});
  ExpectInit(true);
  m_engine.BindVideoRenderObserver(&relay);

  EXPECT_EQ(m_engine.SetVideoDevice("b"), SUCCESS);
  EXPECT_EQ(relay.heard, "b while a");
  EXPECT_EQ(CurrentName(), "The b");
}

TEST_F(VideoDeviceEngineTest, AnUnbindingWaitsForTheRenderObserverUnlessItComesFromIt) {
  struct Dawdler : IVideoRenderObserver {
    bool OnSetDevice(const char*) override {
      asking.Add(1);
      if (leave.Take(1).at(0) == 2) engine->UnbindVideoRenderObserver(this);
      ++answered;
      return true;
    }
    IVideoDeviceEngine* engine = nullptr;
    support::Inbox<int> asking;
    support::Inbox<int> leave;
    std::atomic<int> answered = 0;
  } dawdler;
  dawdler.engine = &m_engine;
  Attach({"a", "b"});
  ExpectInit(true);

  for (const int round : {1, 2}) {
    m_engine.BindVideoRenderObserver(&dawdler);
    std::thread selecting([&] { m_engine.SetVideoDevice(round == 1 ? "b" : "a"); });
    dawdler.asking.Take(1);
    std::thread unbinding([&] {
      m_engine.UnbindVideoRenderObserver(&dawdler);
      EXPECT_EQ(dawdler.answered, round) << "returned while the observer was asked";
    });
    dawdler.leave.Add(round);
    unbinding.join();
    selecting.join();
  }
  EXPECT_EQ(CurrentName(), "The a");
}

TEST_F(VideoDeviceEngineTest, ABindingEndsBeforeTheRestOfItsObserverGoes) {
  // A camera arrives just as a member of the observer is destroyed.
  struct Departing : ChangeRecorder {
    struct Witness {
      ~Witness() { arrive(); }
      std::function<void()> arrive;
    };
    Departing(IVideoDeviceEngine& engine, std::function<void()> arrive)
        : witness{std::move(arrive)}, binding(engine, *this) {}
    void OnDevicesAdded(Cameras, int, Cameras, int, Cameras, int) override { ++heardWhileGoing; }

    int heardWhileGoing = 0;
    Witness witness;
    VideoDeviceObserverBinding binding;
  };
  int heard = -1;
  {
    Departing* observer = nullptr;
    Departing departing(m_engine, [&] {
      Attach({"late"});
      m_service.onChange();
      heard = observer->heardWhileGoing;
    });
    observer = &departing;
  }
  EXPECT_EQ(heard, 0);
}

TEST_F(VideoDeviceEngineTest, OnlyTheFirstInitChoosesACameraAndEveryOneTellsWhetherOneIsSet) {
  ExpectInit(false);
  Attach({"a", "b"});
  ExpectInit(false);
  EXPECT_EQ(CurrentName(), "status 1");
  m_engine.SetVideoDevice("b");
  ExpectInit(true);
  EXPECT_EQ(CurrentName(), "The b");

  m_engine.Uninit();
  EXPECT_EQ(CurrentName(), "status 1");
  ExpectInit(true);
  EXPECT_EQ(CurrentName(), "The a");
}

TEST_F(VideoDeviceEngineTest, TellsEveryEntryOfAnObserverOfAdditionsBeforeRemovals) {
  Attach({"a", "b"});
  ExpectInit(true);
  m_engine.BindVideoDeviceObserver(&m_observer);
  m_engine.BindVideoDeviceObserver(&m_observer);
  {
    ChangeRecorder gone;
    const VideoDeviceObserverBinding binding(m_engine, gone);
  }

  Attach({"c", "b"});
  m_service.cameras->back().name = "Renamed";
  m_service.onChange();
  const std::string added = "added [c]: [a b] -> [c b]";
  const std::string removed = "removed [a]: [a b] -> [c b]";
  EXPECT_EQ(m_observer.changes.Take(), (Lines{added, added, removed, removed}));

  m_engine.UnbindVideoDeviceObserver(&m_observer);
  Attach({});
  m_service.onChange();
  EXPECT_EQ(m_observer.changes.Take(), Lines{});
}

TEST_F(VideoDeviceEngineTest, NoChangeIsLostToAFailureOrToAnotherInit) {
  m_service.canWatch = false;
  {
    ChangeRecorder unheard;
    EXPECT_EQ(VideoDeviceObserverBinding(m_engine, unheard).Result(), SUCCESS);
  }
  m_service.canWatch = true;
  m_engine.BindVideoDeviceObserver(&m_observer);

  Attach({"a"});
  ExpectInit(true);
  m_service.onChange();
  EXPECT_EQ(m_observer.changes.Take(), Lines{"added [a]: [] -> [a]"});

  m_service.cameras.reset();
  m_service.onChange();
  EXPECT_EQ(m_engine.StartCapture("a", nullptr), FAILED);
  Attach({"a", "b"});
  m_service.onChange();
  EXPECT_EQ(m_observer.changes.Take(), Lines{"added [b]: [a] -> [a b]"});
}

TEST_F(VideoDeviceEngineTest, CutsListsToTheirRecordsAndArrays) {
  m_service.cameras = {{.id = std::string(256, 'x')}, {.id = "nameless", .name = std::string(256, 'x')}};
  m_service.cameras->resize(40, {.id = "many", .formats = std::vector<platform::camera::PictureSize>(300)});

  std::vector<VideoDevice> devices(kMaxDeviceNumber);
  unsigned count = 0;
  EXPECT_EQ(m_engine.VideoDevices(devices.data(), count), SUCCESS);
  EXPECT_EQ(count, 31U);
  EXPECT_STREQ(devices[0].id, "nameless");
  EXPECT_STREQ(devices[0].name, "");

  std::vector<VideoResolution> sizes(kMaxSupportResolutionNumber);
  EXPECT_EQ(m_engine.DeviceSupportResolutions("many", sizes.data(), count), SUCCESS);
  EXPECT_EQ(count, 256U);
}

TEST_F(VideoDeviceEngineTest, AnUnreadableCameraHasNoSizes) {
  m_service.cameras = {{.id = "mute", .formats = std::nullopt}, {.id = "plain"}};
  std::vector<VideoResolution> sizes(kMaxSupportResolutionNumber);
  unsigned count = 7;
  EXPECT_EQ(m_engine.DeviceSupportResolutions("mute", sizes.data(), count), FAILED);
  EXPECT_EQ(m_engine.DeviceSupportResolutions("plain", sizes.data(), count), SUCCESS);
  EXPECT_EQ(count, 0U) << "a camera that tells no formats has none";
}

TEST_F(VideoDeviceEngineTest, LooksCamerasUpByIndexAndById) {
  using Info = VideoDeviceInfo;
  const auto name = [](const std::optional<Camera>& camera) { return camera ? camera->name : "none"; };
  const auto text = [](const std::optional<std::string>& value) { return value.value_or("none"); };
  m_service.cameras.reset();
  EXPECT_EQ(Info::getDeviceCount(), 0);
  EXPECT_EQ(name(Info::getCaptureDeviceByIndex(0)), "none");

  Attach({"a", "b", "a"});
  m_service.cameras->back().name = "Second a";
  EXPECT_EQ(Info::getDeviceCount(), 3);
  const std::tuple<int, std::string, std::string> byIndex[] = {
      {0, "The a", "a"}, {2, "Second a", "a"}, {3, "none", "none"}, {-1, "none", "none"}};
  for (const auto& [index, cameraName, id] : byIndex) {
    EXPECT_EQ(name(Info::getCaptureDeviceByIndex(index)), cameraName) << index;
    EXPECT_EQ(text(Info::getDeviceNameByIndex(index)), cameraName) << index;
    EXPECT_EQ(text(Info::getDeviceUniqueIdByIndex(index)), id) << index;
  }
  const std::pair<std::string, std::string> byId[] = {
      {"a", "The a"}, {"b", "The b"}, {"c", "none"}, {"", "none"}};
  for (const auto& [id, cameraName] : byId) {
    EXPECT_EQ(name(Info::getCaptureDeviceByUniqueId(id)), cameraName) << id;
    EXPECT_EQ(text(Info::getDeviceNameByUniqueId(id)), cameraName) << id;
  }
}

TEST_F(VideoDeviceEngineTest, AnswersAPermissionRequestOnAnotherThread) {
  static support::Inbox<std::pair<AuthorizationStatus, std::thread::id>> answers;
  for (const auto& [isAllowed, expected] :
       {std::pair{true, AuthorizationStatus::AUTHORIZED}, {false, AuthorizationStatus::DENIED}}) {
    m_service.isAccessAllowed = isAllowed;
    AuthorizationStatus status{};
    EXPECT_EQ(m_engine.CameraAuthorizedStatus(status), SUCCESS);
    EXPECT_EQ(status, expected);

    m_engine.RequestCameraAccessPermission([](const AuthorizationStatus& answer) {
      answers.Add({answer, std::this_thread::get_id()});
    });
    const auto [answer, thread] = answers.Take(1).at(0);
    EXPECT_EQ(answer, expected);
    EXPECT_NE(thread, std::this_thread::get_id());
  }
  EXPECT_EQ(m_engine.RequestCameraAccessPermission(nullptr), SUCCESS);
}

TEST_F(VideoDeviceEngineTest, AcceptsProfilesUpToTheLimits) {
  Attach({"a"});
  const struct {
    unsigned width, height, fps;
    int maxFps;  ///< What the camera is asked for; 0 if the start is refused.
  } cases[] = {{4000, 4000, 60, 61}, {640, 480, 0, 25}, {4001, 480, 30, 0},
               {640, 4001, 30, 0},   {640, 480, 61, 0}, {640, 480, UINT32_MAX, 0}};
  for (const auto& [width, height, fps, maxFps] : cases) {
    m_service.request.maxFps = 0;
    m_engine.SetVideoProfile(width, height, fps, {});
    EXPECT_EQ(m_engine.StartCapture("a", nullptr), maxFps ? SUCCESS : FAILED);
    EXPECT_EQ(m_service.request.maxFps, maxFps);
    m_engine.StopCapture();
  }
}

TEST_F(VideoDeviceEngineTest, CapturesOnlyACameraThatTheListHas) {
  Attach({"a"});
  EXPECT_EQ(m_engine.StartCapture("elsewhere", nullptr), FAILED);
  EXPECT_EQ(m_service.request.cameraId, "");
  EXPECT_EQ(m_engine.StartCapture("a", nullptr), SUCCESS);
  EXPECT_EQ(m_service.request.cameraId, "a");
  m_engine.StopCapture();
}

TEST_F(VideoDeviceEngineTest, ConvertsEveryPictureInOrderByItsOwnSizeAndRowLength) {
  Attach({"a"});
  m_engine.SetVideoProfile(2, 2, 30, {});
  ASSERT_EQ(m_engine.StartCapture("a", &m_recorder), SUCCESS);

  // Three rows of three pixels, each row followed by two bytes of padding.
  static constexpr uint8_t kUyvy[] = {50, 1, 70, 2, 51, 3, 71, 0, 99, 99,  //
                                      50, 4, 70, 5, 51, 6, 71, 0, 99, 99,  //
                                      60, 7, 80, 8, 61, 9, 81, 0, 99, 99};
  const std::shared_ptr<const uint8_t> pixels(kUyvy, [](const uint8_t*) {});
  m_service.callbacks.onPicture({pixels, {3, 3}, 10});
  m_service.callbacks.onPicture({pixels, {1, 1}, 10});

  const auto frames = m_recorder.frames.Take(2);
  EXPECT_EQ(frames.at(0).planes,
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 50, 51, 60, 61, 70, 71, 80, 81}));
  EXPECT_EQ(frames.at(1).planes, (std::vector<uint8_t>{1, 50, 70}));
}

}  // namespace
}  // namespace HALVORAN_VIDEO
