// A virtual camera on a private PipeWire server.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/base/include/UniqueFd.h"
#include "platform/camera/include/CameraStream.h"
#include "platform/camera/linux/PipeWirePresence.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/Inbox.h"
#include "tests/support/cameras/TestCameras.h"

namespace platform::camera {
namespace {

using support::ChildProcess;

/// None of these programs notices that the test has died, so the kernel is asked to end them with it.
std::vector<std::string> TiedToTheTest(std::vector<std::string> command) {
  command.insert(command.begin(), {"setpriv", "--pdeathsig", "KILL"});
  return command;
}

/// The server, the policy that links streams to cameras, and a program that offers a red picture as a camera.
class Session {
 public:
  Session() : m_server(TiedToTheTest({"pipewire"})) {
    EXPECT_TRUE(support::WaitFor([] {
      return ChildProcess({"pw-cli", "info", "0"}).ReadAll().find("pipewire-0") != std::string::npos;
    }));
    m_policy.emplace(TiedToTheTest({"wireplumber", "--config-file", "policy.conf"}));
    m_camera.emplace(TiedToTheTest(
        {"gst-launch-1.0", "--quiet", "videotestsrc", "is-live=true", "pattern=red", "!",
         "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1", "!", "pipewiresink", "mode=provide",
         "stream-properties=properties,media.class=Video/Source,node.name=studio,node.description=Studio"}));
  }

  /// Without its server the camera program may ignore a polite signal.
  ~Session() { m_camera->Kill(SIGKILL); }

  void CrashServer() { m_server.Kill(SIGKILL); }

 private:
  ChildProcess m_server;
  std::optional<ChildProcess> m_policy;
  std::optional<ChildProcess> m_camera;
};

/// PipeWire names the thread of each connection's loop after the loop.
size_t PipeWireLoops() {
  size_t loops = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    loops += name.starts_with("pipewire-main");
  }
  return loops;
}

TEST(PipeWireCameraTest, DeliversAVirtualCameraAndFindsItAgainAfterEachCrash) {
  const support::TestCameras noOtherCameras;
  const support::TempDir home;
  for (const char* name :
       {"HOME", "XDG_RUNTIME_DIR", "PIPEWIRE_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    setenv(name, home.Path().c_str(), true);
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", true);
  setenv("GST_PLUGIN_PATH_1_0", (support::BinDir() / "gstreamer-pipewire").c_str(), true);

  std::atomic<size_t> announced = 0;
  const auto watch = WatchCameras([&] { announced = ListCameras()->size(); });
  for (int life = 0; life < 3; ++life) {
    Session session;
    ASSERT_TRUE(support::WaitFor([&] { return announced == 1; }));
    EXPECT_EQ(PipeWireLoops(), 1U) << "the connections to the servers that ended are closed";
    const Camera camera = FindCamera("studio").value();
    EXPECT_EQ(camera.name, "Studio");
    EXPECT_EQ(camera.transport, CameraTransport::kVirtual);

    support::Inbox<CameraPicture> pictures;
    support::Inbox<CameraError> losses;
    CameraError error;
    const auto stream =
        StartCamera({"studio", {320, 240}},
                    {.onPicture = [&](CameraPicture picture) { pictures.Add(std::move(picture)); },
                     .onLost = [&](const CameraError& loss) { losses.Add(loss); }},
                    error);
    ASSERT_TRUE(stream) << error.text;
    const CameraPicture picture = pictures.Take(3).at(2);

    session.CrashServer();
    EXPECT_EQ(losses.Take(1).size(), 1U);
    ASSERT_TRUE(support::WaitFor([&] { return announced == 0; }));

    ASSERT_EQ(picture.size, (PictureSize{320, 240}));
    const uint8_t* lastRow = picture.pixels.get() + ptrdiff_t{239} * picture.bytesPerRow;
    EXPECT_EQ(std::vector(lastRow, lastRow + 4), (std::vector<uint8_t>{90, 81, 240, 81}));
  }
}

TEST(PipeWireCameraTest, ConnectsOnlyThroughARuntimeFolderOfOurOwn) {
  namespace fs = std::filesystem;
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  const support::TempDir temp;
  fs::create_directory(temp / "theirs");
  ASSERT_EQ(chown((temp / "theirs").c_str(), 65534, 65534), 0);
  fs::create_directory(temp / "shared");
  fs::permissions(temp / "shared", fs::perms::all);
  fs::create_directory(temp / "own");
  fs::permissions(temp / "own", fs::perms::owner_all);

  // A server listens in each, as another user's fake one could in a folder that is not ours alone.
  for (const auto& [folder, reached] : {std::pair{"theirs", false}, {"shared", false}, {"own", true}}) {
    const std::string path = (temp / folder / "pipewire-0").string();
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const UniqueFd server(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    ASSERT_EQ(bind(server.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    ASSERT_EQ(listen(server.Get(), 4), 0);
    setenv("PIPEWIRE_RUNTIME_DIR", (temp / folder).c_str(), true);

    // It lives as long as the process, and tries again each second.
    const auto connected = std::make_shared<std::atomic<bool>>(false);
    new PipeWirePresence([connected](int connection) { *connected = connection >= 0; });
    // Kept until the end of the turn: a server that hangs up is a server that has gone.
    const UniqueFd accepted(accept4(server.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    EXPECT_EQ(accepted.Get() >= 0, reached) << folder;
    EXPECT_EQ(connected->load(), reached) << folder;
  }
}

}  // namespace
}  // namespace platform::camera
