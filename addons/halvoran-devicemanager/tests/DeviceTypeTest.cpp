#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addons/halvoran-devicemanager/src/DeviceUtil.h"
#include "addons/halvoran-devicemanager/src/Events.h"
#include "tests/support/events/EventText.h"

namespace HALVORAN_DEVICEMANAGER {
namespace {

/// What JavaScript is given for the type of a device in a list.
std::string TextForJavaScript(const DeviceType& type) {
  const auto event = Callback_videoDeviceAdded().set_deviceAddArr({{.deviceID = "a", .type = type}});
  const std::string record = support::TextOf(event).fields[0];
  const size_t start = record.find("type: ");
  return record.substr(start + 6, record.find(',', start) - start - 6);
}

TEST(DeviceTypeTest, KeepsAnyTextAndIndexesOnlyTheExactValues) {
  struct Row {
    const char* text;
    int index;
  };
  for (const auto [text, index] : {Row{"RECORD", 0}, Row{"PLAYBACK", 1}, Row{"CAMERA", 2}, Row{"record", 3},
                                   Row{"CAMERA ", 3}, Row{"SPEAKER", 3}, Row{"", 3}}) {
    DeviceType type;
    type.SetValue(text);
    EXPECT_TRUE(type.HasValue()) << text;
    EXPECT_EQ(type.Text(), text);
    EXPECT_EQ(type.Index(), index) << text;
    EXPECT_EQ(TextForJavaScript(type), '"' + std::string(text) + '"');
  }

  const DeviceType unset;
  EXPECT_FALSE(unset.HasValue());
  EXPECT_EQ(TextForJavaScript(unset), R"("")");
}

TEST(DeviceTypeTest, EachKindOfDeviceHasItsTypeAndAnyOtherNone) {
  using Kind = HALVORAN_DEVICE::DeviceType;
  const auto converted = DeviceUtil::convertDevice({{.type = Kind::kVideo},
                                                    {.type = Kind::kRecording},
                                                    {.type = Kind::kPlayout},
                                                    {.type = static_cast<Kind>(7)}});
  ASSERT_EQ(converted.size(), 4);
  EXPECT_EQ(converted[0].type.Text(), "CAMERA");
  EXPECT_EQ(converted[1].type.Text(), "RECORD");
  EXPECT_EQ(converted[2].type.Text(), "PLAYBACK");
  EXPECT_FALSE(converted[3].type.HasValue());
  EXPECT_EQ(TextForJavaScript(converted[3].type), R"("")");

  // The other form replaces what the list held.
  std::vector<DeviceInfo> list(3);
  DeviceUtil::convertDevice({{.deviceID = "b", .type = Kind::kPlayout}}, list);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].deviceID, "b");
  EXPECT_EQ(list[0].type.Index(), 1);
}

}  // namespace
}  // namespace HALVORAN_DEVICEMANAGER
