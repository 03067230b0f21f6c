/*
 * Checks what is read from video nodes, using simulated devices for sysfs and ioctl answers and
 * plain files in a temporary folder for permissions. The first tests go through the public camera
 * functions, which shows that the facts about a node reach a camera's id, transport and busy
 * state; the last calls the node function directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>

#include <atomic>

#include "platform/base/include/UniqueFd.h"
#include "platform/camera/include/Cameras.h"
#include "platform/camera/linux/VideoNodes.h"
#include "tests/support/Files.h"
#include "tests/support/cameras/TestCameras.h"
#include "tests/support/hardware/Testbed.h"

namespace platform::camera {
namespace {

namespace fs = std::filesystem;

// Describes a built-in USB camera, whose `device` link leads to an interface below the USB device
// that holds the attributes, and a loop-back node without such a link.
constexpr char kLidCameraAndLoopBack[] = R"(P: /devices/usb1/1-6/1-6:1.0/video4linux/video0
N: video0
E: SUBSYSTEM=video4linux
E: DEVNAME=/dev/video0
L: device=../../../1-6:1.0

P: /devices/usb1/1-6
E: SUBSYSTEM=usb
A: idVendor=04f2\n
A: idProduct=b6d9\n
A: serial=0001\n
A: removable=fixed\n

P: /devices/virtual/video4linux/video9
E: SUBSYSTEM=video4linux
)";

TEST(VideoNodesTest, TheKernelTellsWhatKindOfCameraANodeIs) {
  support::TestCameras cameras;
  support::Testbed testbed;
  testbed.Add(kLidCameraAndLoopBack);

  // The id joins "lid", vendor 04f2 with product b6d9, and serial 0001, all read from the
  // simulated sysfs.
  EXPECT_EQ(cameras.Plug({.id = "lid", .node = "/dev/video0"}), "lid-04f2b6d9-0001");
  EXPECT_EQ(FindCamera("lid-04f2b6d9-0001").value().transport, CameraTransport::kBuiltin);
  EXPECT_EQ(cameras.Plug({.id = "loop", .node = "/dev/video9"}), "loop");
  EXPECT_EQ(FindCamera("loop").value().transport, CameraTransport::kVirtual);
}

TEST(VideoNodesTest, ACameraWhoseQueueHasAnOwnerIsInUse) {
  support::TestCameras cameras;
  std::atomic<bool> hasOwner = false;
  support::Testbed testbed;
  testbed.Add(kLidCameraAndLoopBack);
  testbed.HandleIoctls("/dev/video0", [&](UMockdevIoctlClient* client) {
    // Only the request for buffers fails, as on a queue with another owner; other ioctls succeed,
    // so opening and querying the node still work.
    const bool isRefused = hasOwner && umockdev_ioctl_client_get_request(client) == VIDIOC_REQBUFS;
    umockdev_ioctl_client_complete(client, isRefused ? -1 : 0, isRefused ? EBUSY : 0);
  });
  const std::string id = cameras.Plug({.id = "lid", .node = "/dev/video0"});

  EXPECT_FALSE(IsCameraInUseElsewhere(id));
  hasOwner = true;
  EXPECT_TRUE(IsCameraInUseElsewhere(id));
  // `hasOwner` is still set, so only this descriptor can turn the answer: a node that our process
  // has open never counts as used elsewhere.
  const UniqueFd ourOwn(open("/dev/video0", O_RDWR));
  EXPECT_FALSE(IsCameraInUseElsewhere(id));
}

TEST(VideoNodesTest, NodesAreForbiddenWhenTheUserMayOpenNone) {
  const support::TempDir dev;
  // The files are created after the switch to another user, who therefore needs write access here
  // and becomes their owner.
  fs::permissions(dev.Path(), fs::perms::all);
  const auto addNode = [&](const char* name, fs::perms mode) {
    support::WriteFile(dev / name, "");
    fs::permissions(dev / name, mode);
  };
  constexpr uid_t kNobody = 65534;
  setfsuid(kNobody);  // Root may open anything. For any other user this does nothing.

  // Not a video node by its name, so the folder still counts as having none.
  addNode("vcs", fs::perms::none);
  EXPECT_FALSE(AreVideoNodesForbidden(dev.Path()));
  // Reading alone is not enough, as a node must be writable too.
  addNode("video0", fs::perms::owner_read);
  EXPECT_TRUE(AreVideoNodesForbidden(dev.Path()));
  // One usable node outweighs the forbidden one.
  addNode("video1", fs::perms::owner_all);
  EXPECT_FALSE(AreVideoNodesForbidden(dev.Path()));

  // Undone before `dev` is destroyed and before later tests in this thread run.
  setfsuid(geteuid());
}

}  // namespace
}  // namespace platform::camera
