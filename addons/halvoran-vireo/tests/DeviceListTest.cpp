/*
 * Checks which devices `OfferedDevices` leaves in the list.
 */
#include <gtest/gtest.h>

#include "addons/halvoran-vireo/src/engine/DeviceList.h"

namespace HALVORAN_VIREO {
namespace {

// An empty name or id drops an entry, as do "default" and "default (Speaker)". "Default" and "My
// default" stay, so neither a capital letter nor the word further on in a name counts.
TEST(DeviceList, LeavesOutWhatNoUserWouldChoose) {
  const std::vector<DeviceInfo> offered = OfferedDevices({{"default", "1"},
                                                          {"default (Speaker)", "2"},
                                                          {"Default", "3"},
                                                          {"", "4"},
                                                          {"No id", ""},
                                                          {"My default", "6"}});
  EXPECT_EQ(offered, (std::vector<DeviceInfo>{{"Default", "3"}, {"My default", "6"}}));
}

}  // namespace
}  // namespace HALVORAN_VIREO
