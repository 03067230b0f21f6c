#include "addons/halvoran-diagnose/src/DeviceInfo.h"

#include "addons/halvoran-diagnose/src/Log.h"
#include "addons/halvoran-diagnose/src/MacDeviceInfo.h"
#include "platform/machine/include/Identity.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_DIAGNOSE {
namespace {

std::string get_os_version_release_string() {
  const auto version = platform::machine::ReadSystemVersion();
  return fmt::format("{}.{}.{}", version.major, version.minor, version.maintenance);
}

}  // namespace

DeviceInfo* DeviceInfo::getInstance() {
  platform::main_queue::RequireMainThread();
  static DeviceInfo* const instance = (new MacDeviceInfo)->construct();
  return instance;
}

DeviceInfo* DeviceInfo::construct() {
  kLog.Info("DeviceInfo Start");
  solve();
  kLog.Info("DeviceInfo End");
  return this;
}

std::string DeviceInfo::getMAC(const std::string& fallback) const {
  platform::main_queue::RequireMainThread();
  return m_addresses.empty() ? fallback : m_addresses.front().mac;
}

std::string DeviceInfo::getOSVersion(const std::string& fallback) {
  platform::main_queue::RequireMainThread();
  if (!m_osVersion) m_osVersion = get_os_version_release_string();
  return m_osVersion->empty() ? fallback : *m_osVersion;
}

}  // namespace HALVORAN_DIAGNOSE
