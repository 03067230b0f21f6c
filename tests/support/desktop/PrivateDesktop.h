// A real X server with a window manager, and real windows on it. The commands that `Send` takes are listed
// in DesktopProgram.cpp and WindowProgram.cpp. A command that fails throws.
#pragma once

#include <string>
#include <vector>

#include "tests/support/CommandedProgram.h"
#include "tests/support/desktop/Pixels.h"

namespace support {

/// Xvfb and Openbox with two desktops, or Xvfb alone. It sets `DISPLAY`, so make it before any thread starts.
class PrivateDesktop : public CommandedProgram {
 public:
  enum class Manager { kOpenbox, kNone };

  explicit PrivateDesktop(platform::Size size = {800, 600},
                          const std::vector<std::string>& serverOptions = {},
                          Manager manager = Manager::kOpenbox);

  Color PixelAt(platform::Point point);
  platform::graphics::Image Screenshot();

  /// Adds or changes a display and answers its id. Start with the primary one.
  uint32_t SetMonitor(std::string_view name, const platform::Rect& bounds, bool primary = false);
};

/// Another application's window.
class TestWindow : public CommandedProgram {
 public:
  /// Sends the `setup` commands, then shows the window with its inside at `geometry`.
  TestWindow(const platform::Rect& geometry, Color color, const std::vector<std::string>& setup = {});

  uint32_t Id() const { return std::stoul(Greeting()); }

  void SetGeometry(const platform::Rect& geometry);
};

}  // namespace support
