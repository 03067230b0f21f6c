// What sharing tells JavaScript, in a program without Node, on a private desktop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addons/halvoran-vireo/src/share/ScreenShare.h"
#include "tests/support/Files.h"
#include "tests/support/desktop/PrivateDesktop.h"
#include "tests/support/events/EventRecorder.h"

namespace HALVORAN_VIREO {
namespace {

using testing::MatchesRegex;

// Asks for thumbnails of all desktops and waits for the event that brings them. The recorder is
// made before the request, so it is there when the event is sent.
TEST(ShareEventsTest, DesktopThumbnailsComeFromAnotherThreadAsAMapById) {
  support::PrivateDesktop desktop;
  const support::TempDir logs;
  ASSERT_TRUE(Capture().Initialize(logs.Path().c_str(), 0));
  support::EventRecorder events;

  const std::vector<DesktopInfo> desktops = ScreenShare::GetDesktopList();
  ASSERT_EQ(desktops.size(), 1);
  // A 0 says only that the request was taken; the pictures come with the event.
  ASSERT_EQ(ScreenShare::GetDesktopThumbnailAllAsync(160, 90), 0);

  const auto thumbnails = events.Await("DESKTOP_THUMBNAIL");
  ASSERT_TRUE(thumbnails);
  ASSERT_EQ(thumbnails->fields.size(), 1);
  // The one field is text: the desktop's id as an unquoted key, then a PNG data URL in quotes.
  EXPECT_THAT(thumbnails->fields[0],
              MatchesRegex("\\{" + std::to_string(desktops[0].id) + ": \"data:image/png;base64,[^\"]+\"\\}"));
}

}  // namespace
}  // namespace HALVORAN_VIREO
