// Network interfaces cannot be emulated like the firmware, so this program brings a machine of its own.

#include <gmock/gmock.h>

#include "addons/halvoran-diagnose/src/DeviceInfo.h"
#include "addons/halvoran-diagnose/src/Log.h"
#include "platform/machine/include/Identity.h"
#include "tests/support/Files.h"

namespace {

std::optional<std::vector<platform::machine::NetworkInterface>>& Interfaces() {
  static std::optional<std::vector<platform::machine::NetworkInterface>> interfaces;
  return interfaces;
}

}  // namespace

namespace platform::machine {

std::optional<std::vector<NetworkInterface>> ListNetworkInterfaces() { return Interfaces(); }
std::optional<Firmware> ReadFirmware() { return std::nullopt; }
SystemVersion ReadSystemVersion() { return {}; }

}  // namespace platform::machine

namespace HALVORAN_DIAGNOSE {
namespace {

using testing::HasSubstr;

class DeviceInfoTest : public testing::Test {
 protected:
  DeviceInfoTest() { kLog.Create(HALVORAN_LOG::kFile, m_logs.Path()); }

  static std::string Mac() { return DeviceInfo::getInstance()->getMAC("none"); }
  std::string Log() const { return support::ReadLogs(m_logs.Path()); }

 private:
  support::TempDir m_logs;
};

TEST_F(DeviceInfoTest, ChoosesTheFirstAddressThatIsNotZeroEvenIfItIsVirtual) {
  Interfaces() = {{"lo", {}}, {"eth0", {0x00, 0x0C, 0x29, 0xAB, 0x0D, 0xEF}}, {"eth1", {2, 0, 0, 0, 0, 1}}};
  EXPECT_EQ(Mac(), "00:0c:29:ab:0d:ef");
  EXPECT_THAT(Log(), HasSubstr("=00:0c:29:ab:0d:ef, name=eth0, virtual=true, hardware=true, wireless=false"));
  EXPECT_THAT(Log(), HasSubstr("=02:00:00:00:00:01, name=eth1, virtual=false"));
}

TEST_F(DeviceInfoTest, LogsAZeroAddressButNeverReportsItOrALaterOne) {
  Interfaces().emplace().push_back({"lo", {}});
  EXPECT_EQ(Mac(), "none");
  EXPECT_THAT(Log(), HasSubstr("MAC OS mac address=00:00:00:00:00:00, name=lo"));

  Interfaces()->push_back({"eth0", {2, 0, 0, 0, 0, 1}});
  EXPECT_EQ(Mac(), "none");
}

TEST_F(DeviceInfoTest, AnswersTheFallbackWithoutAnInterfaceList) {
  EXPECT_EQ(Mac(), "none");
  EXPECT_THAT(Log(), HasSubstr("DeviceInfo Module - Get interface address failed"));
}

}  // namespace
}  // namespace HALVORAN_DIAGNOSE
