// A real X server with a window manager, and real windows on it. The commands that `Send` takes are listed
// in DesktopProgram.cpp and WindowProgram.cpp. A command that fails throws.
#pragma once

#include <fmt/core.h>

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/desktop/Pixels.h"

namespace support {

/// A program that greets with one line and answers each command with one.
class CommandedProgram {
 public:
  template <typename... Args>
  std::string Send(fmt::format_string<Args...> format, Args&&... args) {
    m_child.WriteLine(fmt::format(format, std::forward<Args>(args)...));
    return ReadAnswer();
  }

  pid_t Pid() const { return m_child.Pid(); }

  /// Returns when the program has ended.
  void Close() { m_child.Wait(); }

 protected:
  explicit CommandedProgram(const std::vector<std::string>& command);
  ~CommandedProgram() { Close(); }

  const std::string& Greeting() const { return m_greeting; }

 private:
  std::string ReadAnswer();

  ChildProcess m_child;
  std::string m_greeting;
};

/// Xvfb and Openbox with two desktops. It sets `DISPLAY`, so make it before any thread starts.
class PrivateDesktop : public CommandedProgram {
 public:
  explicit PrivateDesktop(platform::Size size = {800, 600},
                          const std::vector<std::string>& serverOptions = {});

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
