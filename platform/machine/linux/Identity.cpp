#include "platform/machine/include/Identity.h"

#include <ifaddrs.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>

#include <algorithm>
#include <charconv>

#include "platform/base/include/FixedText.h"
#include "platform/base/include/Owned.h"
#include "platform/machine/linux/Sysfs.h"

namespace platform::machine {

std::optional<std::vector<NetworkInterface>> ListNetworkInterfaces() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return std::nullopt;
  const Owned<ifaddrs, &freeifaddrs> list(first);

  std::vector<NetworkInterface> interfaces;
  for (const ifaddrs* entry = list.get(); entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
    const auto& link = *reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    NetworkInterface interface = {.name = entry->ifa_name ? entry->ifa_name : ""};
    if (link.sll_halen != interface.address.size()) continue;
    std::copy_n(link.sll_addr, link.sll_halen, interface.address.begin());
    interfaces.push_back(std::move(interface));
  }
  return interfaces;
}

std::optional<Firmware> ReadFirmware() {
  const SysfsDevice dmi("/sys/class/dmi/id");
  if (!dmi.Exists()) return std::nullopt;
  return Firmware{
      .serial = dmi.Text("product_serial"),
      .model = dmi.Text("product_name"),
      .boardId = dmi.Text("board_name"),
  };
}

SystemVersion ReadSystemVersion() {
  utsname system{};
  uname(&system);

  // A kernel's release reads like "6.1.0-18-amd64" or "6.9-rc2".
  std::string_view rest = TextOf(system.release);
  SystemVersion version;
  for (unsigned* number : {&version.major, &version.minor, &version.maintenance}) {
    rest.remove_prefix(std::from_chars(rest.begin(), rest.end(), *number).ptr - rest.begin());
    if (!rest.starts_with('.')) break;
    rest.remove_prefix(1);
  }
  return version;
}

}  // namespace platform::machine
