#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addons/halvoran-devicemanager/src/DeviceManagerMediator.h"
#include "tests/support/events/EventRecorder.h"
#include "tests/support/sound/PrivateSoundServer.h"

namespace HALVORAN_DEVICEMANAGER {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The mediator as the addon drives it, on the devices of a private sound server.
class DeviceManagerMediatorTest : public testing::Test {
 protected:
  DeviceManagerMediatorTest() {
    platform::main_queue::Attach();
    m_mediator.initManager(m_sound.Home().Path(), 0);
  }
  ~DeviceManagerMediatorTest() override { m_mediator.unInit(); }

  support::PrivateSoundServer m_sound;
  support::EventRecorder m_events;
  DeviceManagerMediator& m_mediator = *DeviceManagerMediator::getInstance();
};

TEST_F(DeviceManagerMediatorTest, ASpeakerThatComesAndGoesIsAnnouncedWithTheListsBeforeAndAfter) {
  m_sound.AddSpeaker("tv");
  const auto added = m_events.Await("PLAYBACK_DEVICE_ADDED");
  ASSERT_TRUE(added);
  ASSERT_EQ(added->fields.size(), 3);
  EXPECT_THAT(added->fields[0], HasSubstr(R"(deviceID: "tv")"));
  EXPECT_THAT(added->fields[1], Not(HasSubstr(R"(deviceID: "tv")")));
  EXPECT_THAT(added->fields[2], HasSubstr(R"(deviceID: "tv")"));

  m_sound.Remove("tv");
  const auto removed = m_events.Await("PLAYBACK_DEVICE_REMOVE");
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->fields, (std::vector{added->fields[0], added->fields[2], added->fields[1]}));
}

}  // namespace
}  // namespace HALVORAN_DEVICEMANAGER
