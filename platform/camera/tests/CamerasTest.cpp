/*
 * Plugs simulated cameras in and out and checks what the public list, lookup and watch say about
 * them. Plug() returns the id under which a camera is then found, which may differ from the one
 * asked for.
 */
#include <gtest/gtest.h>

#include "platform/camera/include/Cameras.h"
#include "tests/support/Inbox.h"
#include "tests/support/cameras/TestCameras.h"

namespace platform::camera {
namespace {

TEST(CamerasTest, DescribesEachCamera) {
  support::TestCameras cameras;
  EXPECT_EQ(ListCameras()->size(), 0U);

  EXPECT_EQ(cameras.Plug({.id = "lid", .name = "Caméra", .kind = "builtin"}), "lid");
  EXPECT_EQ(cameras.Plug({.id = "studio", .kind = "virtual"}), "studio");
  // A taken id gets a number, so that both cameras stay distinguishable.
  EXPECT_EQ(cameras.Plug({.id = "studio"}), "studio#2");
  // USB ids and serial number become part of the id, and only the full id finds the camera:
  // "port1" alone does not.
  EXPECT_EQ(cameras.Plug({.id = "port1", .usb = "2935000c", .serial = "A1B2"}), "port1-2935000c-A1B2");

  const Camera lid = FindCamera("lid").value();
  EXPECT_EQ(lid.name, "Caméra");
  EXPECT_EQ(lid.formats, (std::vector<PictureSize>{{640, 480}, {1280, 720}}));
  EXPECT_EQ(lid.transport, CameraTransport::kBuiltin);
  EXPECT_EQ(FindCamera("studio").value().transport, CameraTransport::kVirtual);
  EXPECT_EQ(FindCamera("port1-2935000c-A1B2").value().transport, CameraTransport::kExternal);
  EXPECT_FALSE(FindCamera("port1"));
}

TEST(CamerasTest, AWatchIsCalledOnceTheListHasChanged) {
  support::TestCameras cameras;
  support::Inbox<size_t> counts;
  // The callback lists the cameras itself, so a call made before the list was updated would record
  // the old count. `counts` is declared first because the watch refers to it.
  const auto watch = WatchCameras([&] { counts.Add(ListCameras()->size()); });

  cameras.Plug({.id = "desk"});
  EXPECT_EQ(counts.Take(1), std::vector<size_t>{1});
  cameras.Unplug("desk");
  EXPECT_EQ(counts.Take(1), std::vector<size_t>{0});
}

}  // namespace
}  // namespace platform::camera
