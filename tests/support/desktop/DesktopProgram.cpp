// halvoran-test-desktop WIDTH HEIGHT [bare] [XVFB-OPTION...]
//
// Runs Xvfb and Openbox (only Xvfb when bare) on a free display number, prints the display's name, and
// answers each command on its input with one line ("error ..." on failure). All ends when the input closes.
//
//   pixel X Y                           the colour there, as RRGGBB
//   screenshot FILE                     writes a PNG, or bare BGRA rows unless FILE ends in .png
//   background RRGGBB                   colours the root window
//   monitor NAME X Y W H [primary]      adds or changes a display and answers its id; the primary
//                                       one takes the place of the one that covers the screen
//   remove-monitor NAME
//   resources PID                       what the X clients of that process hold, as
//                                       "clients N pixmap-bytes N KIND N...", kinds in lower case
//   server-pid
//   kill, start                         crashes the server; starts another under the same name

#include <cairo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/randr.h>

#include <csignal>
#include <fstream>
#include <vector>

#include "platform/desktop/linux/Connection.h"
#include "tests/support/Files.h"
#include "tests/support/desktop/ClientResources.h"
#include "tests/support/desktop/Commands.h"

namespace support {
namespace {

using platform::Rect;
using platform::desktop::Connection;

/// Claims a display number until this process ends, so that a test which has killed its server
/// cannot meet another test's under the same name.
int ReserveDisplayNumber() {
  const int claim = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  for (int number = 1000 + getpid() % 8000;; ++number) {
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "halvoran-desktop-%d", number);
    if (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0) continue;
    if (bind(claim, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return number;
    Require(errno == EADDRINUSE, "no display number can be reserved");
  }
}

/// Starts a program that cannot outlive us, and waits until it writes a line to descriptor 3.
pid_t StartAndAwait(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int ready[2];
  Require(pipe2(ready, O_CLOEXEC) == 0, "no pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, stream);
    dup2(ready[1], 3);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(ready[1]);
  char last = 0;
  while (last != '\n' && read(ready[0], &last, 1) == 1) {
  }
  close(ready[0]);
  Require(last == '\n', arguments[0] + " did not start");
  return pid;
}

class Desktop {
 public:
  Desktop(const std::string& size, bool withManager, const std::vector<std::string>& serverOptions)
      : m_withManager(withManager),
        m_number(std::to_string(ReserveDisplayNumber())),
        m_serverCommand{"Xvfb", ":" + m_number, "-displayfd", "3",   "-screen",
                        "0",    size + "x24",   "-nolisten",  "tcp", "-noreset"} {
    m_serverCommand.insert(m_serverCommand.end(), serverOptions.begin(), serverOptions.end());
    setenv("DISPLAY", (":" + m_number).c_str(), true);
    // Openbox would otherwise keep a log in the user's home, and join the user's session.
    setenv("HOME", "/dev/null", true);
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) unsetenv(name);
    Start();
  }

  ~Desktop() { Kill(); }

  std::string Greeting() const { return getenv("DISPLAY"); }

  std::string Run(const std::string& command, std::istream& arguments) {
    if (command == "kill") return Kill();
    if (command == "start") return Start();
    Require(m_x != nullptr, "the server is not running");
    if (command == "server-pid") return std::to_string(m_server);
    if (command == "resources") return Resources(arguments);
    if (command == "pixel") return Pixel(arguments);
    if (command == "screenshot") return Screenshot(RestOf(arguments));
    if (command == "background") return SetBackground(ReadColor(arguments));
    if (command == "monitor") return SetMonitor(arguments);
    Require(command == "remove-monitor", "unknown command " + command);
    const xcb_atom_t name = Intern(*m_x, RestOf(arguments));
    return Check(xcb_randr_delete_monitor_checked(*m_x, m_x->Root(), name));
  }

 private:
  std::string Start() {
    Kill();
    m_server = StartAndAwait(m_serverCommand);
    if (m_withManager) {
      m_manager = StartAndAwait({"openbox", "--sm-disable", "--config-file",
                                 RootDir() / "tests/support/desktop/openbox.xml", "--startup",
                                 "sh -c 'echo >/proc/$PPID/fd/3'"});
    }
    m_x = Connection::Open();
    Require(m_x != nullptr, "the server refuses connections");
    return "ok";
  }

  std::string Kill() {
    m_x.reset();
    for (pid_t* pid : {&m_server, &m_manager}) {
      if (*pid > 0 && kill(*pid, SIGKILL) == 0) waitpid(*pid, nullptr, 0);
      *pid = 0;
    }
    unlink(("/tmp/.X11-unix/X" + m_number).c_str());
    return "ok";
  }

  std::string Check(xcb_void_cookie_t request) const {
    Require(m_x->Succeeded(request), "the server refused");
    return "ok";
  }

  platform::desktop::Reply<xcb_get_image_reply_t> Grab(const Rect& area) const {
    auto image = m_x->Ask(xcb_get_image_reply, xcb_get_image(*m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, m_x->Root(),
                                                             area.x, area.y, area.width, area.height, ~0u))
                     .Get();
    Require(image != nullptr, "outside the screen");
    return image;
  }

  std::string Pixel(std::istream& arguments) const {
    Rect area{0, 0, 1, 1};
    arguments >> area.x >> area.y;
    const auto image = Grab(area);
    const uint8_t* bgr = xcb_get_image_data(image.get());
    char color[7];
    snprintf(color, sizeof color, "%02x%02x%02x", bgr[2], bgr[1], bgr[0]);
    return color;
  }

  std::string Screenshot(const std::string& file) const {
    const int width = m_x->Screen().width_in_pixels;
    const int height = m_x->Screen().height_in_pixels;
    const auto image = Grab({0, 0, width, height});
    uint8_t* pixels = xcb_get_image_data(image.get());
    bool written = false;
    if (file.ends_with(".png")) {
      cairo_surface_t* surface =
          cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, width, height, width * 4);
      written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
      cairo_surface_destroy(surface);
    } else {
      written = std::ofstream(file).write(reinterpret_cast<char*>(pixels), width * height * 4).good();
    }
    Require(written, "cannot write " + file);
    return "ok";
  }

  std::string Resources(std::istream& arguments) const {
    pid_t pid = 0;
    Require(!!(arguments >> pid), "PID expected");
    return ClientResources(*m_x, pid);
  }

  std::string SetBackground(uint32_t color) const {
    xcb_change_window_attributes(*m_x, m_x->Root(), XCB_CW_BACK_PIXEL, &color);
    return Check(xcb_clear_area_checked(*m_x, false, m_x->Root(), 0, 0, 0, 0));
  }

  std::string SetMonitor(std::istream& arguments) const {
    std::string name;
    arguments >> name;
    const xcb_rectangle_t bounds = platform::desktop::ToXcb(ReadRect(arguments));
    const bool primary = RestOf(arguments) == "primary";
    const Connection& x = *m_x;
    const auto screen = x.Ask(xcb_randr_get_screen_resources_current_reply,
                              xcb_randr_get_screen_resources_current(x, x.Root()))
                            .Get();
    struct {
      xcb_randr_set_monitor_request_t head;
      xcb_randr_monitor_info_t info;
      xcb_randr_output_t output;
    } request{{.window = x.Root()},
              {Intern(x, name), primary, false, primary, bounds.x, bounds.y, bounds.width, bounds.height},
              *xcb_randr_get_screen_resources_current_outputs(screen.get())};

    // Sent by hand, because the server refuses what XCB's own function makes of it.
    iovec parts[3] = {{}, {}, {&request, sizeof request - (primary ? 0 : sizeof request.output)}};
    const xcb_protocol_request_t kind{1, &xcb_randr_id, XCB_RANDR_SET_MONITOR, true};
    xcb_grab_server(x);  // A monitor can only be replaced, and nobody is to find it missing.
    xcb_randr_delete_monitor(x, x.Root(), request.info.name);
    const xcb_void_cookie_t sent{xcb_send_request(x, XCB_REQUEST_CHECKED, &parts[2], &kind)};
    xcb_ungrab_server(x);
    Check(sent);
    return std::to_string(request.info.name);
  }

  const bool m_withManager;
  const std::string m_number;
  std::vector<std::string> m_serverCommand;
  pid_t m_server = 0;
  pid_t m_manager = 0;
  std::unique_ptr<Connection> m_x;
};

}  // namespace
}  // namespace support

int main(int argc, char** argv) {
  using namespace support;
  return Serve([&] {
    Require(argc >= 3, "usage: halvoran-test-desktop WIDTH HEIGHT [bare] [XVFB-OPTION...]");
    const bool isBare = argc > 3 && std::string_view(argv[3]) == "bare";
    return Desktop(std::string(argv[1]) + "x" + argv[2], !isBare, {argv + 3 + isBare, argv + argc});
  });
}
