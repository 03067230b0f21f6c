/*
 * Points this process at the started program's PulseAudio and a private home, and polls tone
 * levels against two thresholds.
 */
#include "tests/support/sound/PrivateSoundServer.h"

#include <cstdlib>

#include "tests/support/WaitFor.h"

namespace support {

PrivateSoundServer::PrivateSoundServer() : CommandedProgram({BinDir() / "halvoran-test-sound"}) {
  setenv("PULSE_SERVER", Greeting().c_str(), true);
  setenv("HOME", m_home.Path().c_str(), true);
  // Without these two, programs fall back to folders under HOME.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

bool PrivateSoundServer::WaitForTone(std::string_view device, double hertz) {
  return WaitFor([&] { return Level(device, hertz) > kAudible; });
}

// A level between 0.02 and 0.1 satisfies neither wait.
bool PrivateSoundServer::WaitForNoTone(std::string_view device, double hertz) {
  return WaitFor([&] { return Level(device, hertz) < kInaudible; });
}

}  // namespace support
