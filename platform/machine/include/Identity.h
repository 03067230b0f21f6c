// What tells this machine from others. Any thread may ask.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::machine {

struct NetworkInterface {
  std::string name;
  std::array<uint8_t, 6> address{};
};

/// The interfaces with a six-byte link address, in the system's order; nothing when it cannot list them.
std::optional<std::vector<NetworkInterface>> ListNetworkInterfaces();

/// The firmware's own bytes, padding included. A value that is missing or barred to this user is absent.
struct Firmware {
  std::optional<std::string> serial;
  std::optional<std::string> model;
  std::optional<std::string> boardId;
};

/// Nothing when the firmware does not describe the machine.
std::optional<Firmware> ReadFirmware();

/// A number that the system does not state is 0.
struct SystemVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned maintenance = 0;
};

SystemVersion ReadSystemVersion();

}  // namespace platform::machine
