/*
 * Drives the desktop and window programs by text commands and turns their replies into values.
 * Each object starts its own program, whose greeting names the display or the window. The desktop
 * has to exist before a window, which finds its server through DISPLAY.
 */
#include "tests/support/desktop/PrivateDesktop.h"

#include <cstdlib>

#include "platform/graphics/include/Png.h"
#include "tests/support/Files.h"

namespace support {
namespace {

std::vector<std::string> DesktopCommand(platform::Size size, const std::vector<std::string>& serverOptions,
                                        PrivateDesktop::Manager manager) {
  std::vector<std::string> command{BinDir() / "halvoran-test-desktop", std::to_string(size.width),
                                   std::to_string(size.height)};
  // The program looks for this word only right after the size, so it goes before the server
  // options.
  if (manager == PrivateDesktop::Manager::kNone) command.emplace_back("bare");
  command.insert(command.end(), serverOptions.begin(), serverOptions.end());
  return command;
}

}  // namespace

PrivateDesktop::PrivateDesktop(platform::Size size, const std::vector<std::string>& serverOptions,
                               Manager manager)
    : CommandedProgram(DesktopCommand(size, serverOptions, manager)) {
  setenv("DISPLAY", Greeting().c_str(), true);
}

Color PrivateDesktop::PixelAt(platform::Point point) {
  // The reply is bare hexadecimal, so "ff0000" becomes 0xFF0000.
  return std::stoul(Send("pixel {} {}", point.x, point.y), nullptr, 16);
}

platform::graphics::Image PrivateDesktop::Screenshot() {
  const TempDir folder;
  // The ending .png selects the format, and the reply comes after the file is written.
  Send("screenshot {}", (folder / "screen.png").string());
  return platform::graphics::LoadPng(folder / "screen.png");
}

uint32_t PrivateDesktop::SetMonitor(std::string_view name, const platform::Rect& bounds, bool primary) {
  return std::stoul(Send("monitor {} {} {} {} {} {}", name, bounds.x, bounds.y, bounds.width, bounds.height,
                         primary ? "primary" : ""));
}

TestWindow::TestWindow(const platform::Rect& geometry, Color color, const std::vector<std::string>& setup)
    : CommandedProgram({BinDir() / "halvoran-test-window"}) {
  Send("color {:06x}", color);
  // Setup runs before "show" because some commands, such as "popup", must precede it. Passing the
  // command as an argument keeps braces in it from being read as a format.
  for (const std::string& command : setup) Send("{}", command);
  SetGeometry(geometry);
  Send("show");
}

void TestWindow::SetGeometry(const platform::Rect& geometry) {
  Send("geometry {} {} {} {}", geometry.x, geometry.y, geometry.width, geometry.height);
}

}  // namespace support
