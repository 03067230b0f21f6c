#include <gmock/gmock.h>

#include <vector>

#include "addons/halvoran-authority/src/MediaDeviceAuthorization.h"

namespace HALVORAN_AUTHORITY {
namespace {

using testing::ElementsAre;

/// The texts for a library's numbers 0 to 4.
template <typename LibraryStatus>
std::vector<std::string_view> Texts() {
  std::vector<std::string_view> texts;
  for (const int number : {0, 1, 2, 3, 4}) {
    texts.push_back(TextOf(convertMediaAuthorizedStatus(static_cast<LibraryStatus>(number))));
  }
  return texts;
}

TEST(MediaDeviceAuthorization, ReadsEachLibrarysOwnNumbering) {
  EXPECT_THAT(Texts<HALVORAN_AUDIO::AuthorizationStatus>(),
              ElementsAre("not-determined", "granted", "denied", "restricted", "unknown"));
  EXPECT_THAT(Texts<HALVORAN_VIDEO::AuthorizationStatus>(),
              ElementsAre("not-determined", "granted", "restricted", "denied", "unknown"));
}

}  // namespace
}  // namespace HALVORAN_AUTHORITY
