// halvoran-test-window
//
// Another application's window. Prints its id, then answers each command on its input with one
// line ("error ..." on failure) once the server has seen it. It closes when the input does.
// Like the windows of most toolkits it has no background, and paints when it is exposed.
//
//   geometry X Y W H          of the inside; a decoration goes around it
//   color RRGGBB              fills it, and drops the patches
//   patch X Y W H RRGGBB      paints a rectangle in it
//   title TEXT
//   class BUNDLE-ID NAME
//   pid N                     the process id that it states; 0 for none
//   icon RRGGBB
//   cursor SIZE HOT RRGGBB    a square pointer with its hot spot at (HOT, HOT)
//   shape X Y W H             cuts away all but this part
//   mesh COLUMNS ROWS         cuts it into that many squares of 3 × 3 pixels, one pixel apart
//   type NAME                 _NET_WM_WINDOW_TYPE_NAME, before it is shown
//   popup, undecorated        no window manager, or no decoration; before it is shown
//   property NAME N...        sets a list of numbers
//   show                      waits until it is on the screen and painted
//   hide, minimize, raise
//   state add|remove NAME     _NET_WM_STATE_NAME
//   desktop N                 moves it there
//   compositor                claims to be the compositor
//   freeze                    stops painting, like a program that hangs
//   thaw                      paints again, all of it at once
//   animate                   repaints all of it in a new colour thirty times a second
//   crowd N SIDE RRGGBB       makes N more windows of this client, SIDE pixels square, that no window manager
//                               looks after and the server paints; row after row from the top left, every
//                               SIDE + 2 pixels, starting again at the top when the screen is full
//   crowd-title TEXT          the title of every window of the crowd, all at once
//   events                    the input since the last call, separated by semicolons:
//                               key-down|key-up KEYSYM-IN-HEX STATE
//                               button-down|button-up BUTTON X Y STATE
//                               motion X Y STATE

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/PictureFormats.h"
#include "platform/desktop/linux/Shape.h"
#include "tests/support/desktop/Commands.h"

namespace support {
namespace {

using platform::Rect;
using platform::desktop::Connection;
using platform::desktop::ToXcb;
using Clock = std::chrono::steady_clock;

/// Far from the limit of 16 bits, beyond which the server loses track of what is drawn under its pointer.
constexpr Rect kEverywhere{0, 0, 8192, 8192};
constexpr std::chrono::microseconds kAnimationStep{1'000'000 / 30};

class Window {
 public:
  explicit Window(const Connection& connection)
      : m_x(connection), m_id(xcb_generate_id(m_x)), m_brush(xcb_generate_id(m_x)) {
    const uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                            XCB_EVENT_MASK_POINTER_MOTION;
    xcb_create_window(m_x, XCB_COPY_FROM_PARENT, m_id, m_x.Root(), 100, 100, 200, 150, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_create_gc(m_x, m_brush, m_id, 0, nullptr);

    // With these hints the window manager puts the inside exactly where it is asked to.
    constexpr uint32_t kHasPositionAndGravity = 0x201;
    std::vector<uint32_t> hints(18);
    hints.front() = kHasPositionAndGravity;
    hints.back() = XCB_GRAVITY_STATIC;
    SetWords("WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, hints);
    SetClass("test-window", "TestWindow");
    SetPid(getpid());
    m_x.Sync();
  }

  xcb_window_t Id() const { return m_id; }

  std::string Run(const std::string& command, std::istream& arguments) {
    if (command == "events") {
      m_x.Sync();
      HandleEvents();
      return std::exchange(m_input, {});
    }
    const auto handler = m_commands.find(command);
    Require(handler != m_commands.end(), "unknown command " + command);
    handler->second(arguments);
    Require(m_x.Sync(), "the server has gone");
    return "ok";
  }

  /// Does what is due, and answers how many milliseconds may pass until the next call; -1 for any.
  int Work() {
    if (m_nextStep && Clock::now() >= *m_nextStep) {
      *m_nextStep = std::max(*m_nextStep + kAnimationStep, Clock::now());
      Fill((m_patches.front().second + 0x070503) & 0xFFFFFF);
    }
    HandleEvents();
    if (!m_nextStep) return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*m_nextStep - Clock::now());
    return std::max<int>(wait.count(), 0);
  }

 private:
  void HandleEvents() {
    xcb_flush(m_x);
    // Like a toolkit, it paints once for all the exposures that have come.
    bool isExposed = false;
    while (const auto event = m_x.PollEvent()) {
      const int type = event->response_type & 0x7F;
      // Key, button and motion events share one layout.
      const auto& input = reinterpret_cast<const xcb_key_press_event_t&>(*event);
      std::ostringstream line;
      if (type == XCB_EXPOSE) {
        isExposed = true;
      } else if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        line << (type == XCB_KEY_PRESS ? "key-down " : "key-up ") << std::hex << KeySymbol(input.detail)
             << std::dec;
      } else if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
        line << (type == XCB_BUTTON_PRESS ? "button-down " : "button-up ") << int{input.detail} << ' '
             << input.event_x << ' ' << input.event_y;
      } else if (type == XCB_MOTION_NOTIFY) {
        line << "motion " << input.event_x << ' ' << input.event_y;
      }
      if (line.view().empty()) continue;
      m_input += (m_input.empty() ? "" : ";") + line.str() + ' ' + std::to_string(input.state);
    }
    if (isExposed) Paint();
  }

  /// What the key gives without modifiers.
  xcb_keysym_t KeySymbol(xcb_keycode_t key) const {
    const auto map = m_x.Ask(xcb_get_keyboard_mapping_reply, xcb_get_keyboard_mapping(m_x, key, 1)).Get();
    return map ? *xcb_get_keyboard_mapping_keysyms(map.get()) : 0;
  }

  void Paint() {
    if (m_frozen) return;
    for (const auto& [rect, color] : m_patches) {
      const xcb_rectangle_t area = ToXcb(rect);
      xcb_change_gc(m_x, m_brush, XCB_GC_FOREGROUND, &color);
      xcb_poly_fill_rectangle(m_x, m_id, m_brush, 1, &area);
    }
    xcb_flush(m_x);
  }

  void Fill(uint32_t color) {
    m_patches = {{kEverywhere, color}};
    Paint();
  }

  void AddPatch(std::istream& arguments) {
    const Rect rect = ReadRect(arguments);
    m_patches.emplace_back(rect, ReadColor(arguments));
    Paint();
  }

  void Show() {
    xcb_map_window(m_x, m_id);
    while (true) {
      const auto attributes =
          m_x.Ask(xcb_get_window_attributes_reply, xcb_get_window_attributes(m_x, m_id)).Get();
      Require(attributes != nullptr, "the server has gone");
      HandleEvents();
      if (attributes->map_state == XCB_MAP_STATE_VIEWABLE) return;
      usleep(2000);
    }
  }

  void SetMesh(std::istream& arguments) {
    const auto columns = Read<int16_t>(arguments);
    const auto rows = Read<int16_t>(arguments);
    // In the order that the server keeps, so that it takes them as they come, however many there are.
    std::vector<xcb_rectangle_t> squares;
    for (int16_t row = 0; row < rows; ++row) {
      for (int16_t column = 0; column < columns; ++column) {
        squares.push_back({static_cast<int16_t>(4 * column), static_cast<int16_t>(4 * row), 3, 3});
      }
    }
    xcb_shape_rectangles(m_x, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, m_id, 0,
                         0, squares.size(), squares.data());
  }

  void SetWords(const std::string& name, xcb_atom_t type, const std::vector<uint32_t>& words) {
    xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, m_id, Intern(m_x, name), type, 32, words.size(),
                        words.data());
  }

  void SetNumbers(std::istream& arguments) {
    std::string name;
    arguments >> name;
    SetWords(name, XCB_ATOM_CARDINAL, {std::istream_iterator<uint32_t>(arguments), {}});
  }

  void SetTitle(const std::string& title, xcb_window_t window) {
    for (const xcb_atom_t name : {m_x.GetAtoms().netWmName, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
      xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, window, name, m_x.GetAtoms().utf8String, 8,
                          title.size(), title.data());
    }
  }

  void SetClass(const std::string& bundleId, const std::string& name) {
    const std::string both = bundleId + '\0' + name + '\0';
    xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, m_id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, both.size(),
                        both.data());
  }

  void SetPid(uint32_t pid) {
    SetWords("_NET_WM_PID", XCB_ATOM_CARDINAL, {pid});
    if (pid == 0) xcb_delete_property(m_x, m_id, m_x.GetAtoms().netWmPid);
  }

  void SetIcon(uint32_t color) {
    constexpr uint32_t kSide = 32;
    std::vector<uint32_t> words(2 + kSide * kSide, 0xFF000000 | color);
    words[0] = words[1] = kSide;
    SetWords("_NET_WM_ICON", XCB_ATOM_CARDINAL, words);
  }

  void SetCursor(std::istream& arguments) {
    uint16_t side = 0, hot = 0;
    arguments >> side >> hot;
    const uint32_t pixel = 0xFF000000 | ReadColor(arguments);
    const uint32_t pixmap = xcb_generate_id(m_x), brush = xcb_generate_id(m_x);
    const uint32_t picture = xcb_generate_id(m_x), cursor = xcb_generate_id(m_x);
    const xcb_rectangle_t all{0, 0, side, side};
    xcb_create_pixmap(m_x, 32, pixmap, m_id, side, side);
    xcb_create_gc(m_x, brush, pixmap, XCB_GC_FOREGROUND, &pixel);
    xcb_poly_fill_rectangle(m_x, pixmap, brush, 1, &all);
    xcb_render_create_picture(m_x, picture, pixmap, platform::desktop::PictureFormats(m_x).Argb(), 0,
                              nullptr);
    xcb_render_create_cursor(m_x, cursor, picture, hot, hot);
    xcb_change_window_attributes(m_x, m_id, XCB_CW_CURSOR, &cursor);
  }

  void Request(const std::string& type, std::array<uint32_t, 5> data) {
    m_x.TellWindowManager(m_id, Intern(m_x, type), data);
  }

  void ChangeState(std::istream& arguments) {
    const bool add = Read<std::string>(arguments) == "add";
    Request("_NET_WM_STATE", {add, Intern(m_x, "_NET_WM_STATE_" + RestOf(arguments))});
  }

  void MakeCrowd(std::istream& arguments) {
    const auto count = Read<int>(arguments);
    const auto side = Read<uint16_t>(arguments);
    const uint32_t values[] = {ReadColor(arguments), kTrue};
    const int pitch = side + 2;
    const int columns = std::max(m_x.Screen().width_in_pixels / pitch, 1);
    const int rows = std::max(m_x.Screen().height_in_pixels / pitch, 1);
    for (int i = 0; i < count; ++i) {
      const xcb_window_t window = m_crowd.emplace_back(xcb_generate_id(m_x));
      const int place = static_cast<int>(m_crowd.size() - 1) % (columns * rows);
      xcb_create_window(m_x, XCB_COPY_FROM_PARENT, window, m_x.Root(), place % columns * pitch,
                        place / columns * pitch, side, side, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
      xcb_map_window(m_x, window);
    }
  }

  template <typename T>
  static T Read(std::istream& arguments) {
    T value{};
    Require(!!(arguments >> value), "an argument is missing");
    return value;
  }

  const Connection& m_x;
  const xcb_window_t m_id;
  const xcb_gcontext_t m_brush;
  std::vector<std::pair<Rect, uint32_t>> m_patches{{kEverywhere, 0xFFFFFF}};
  std::optional<Clock::time_point> m_nextStep;
  bool m_frozen = false;
  std::string m_input;
  std::vector<xcb_window_t> m_crowd;

  static constexpr uint32_t kTrue = 1;
  static constexpr uint32_t kIconic = 3;
  static constexpr uint32_t kStackAbove = XCB_STACK_MODE_ABOVE;
  const std::map<std::string, std::function<void(std::istream&)>> m_commands{
      {"geometry", [this](auto& in) { SetBounds(m_x, m_id, ReadRect(in)); }},
      {"color", [this](auto& in) { Fill(ReadColor(in)); }},
      {"patch", [this](auto& in) { AddPatch(in); }},
      {"title", [this](auto& in) { SetTitle(RestOf(in), m_id); }},
      {"crowd-title",
       [this](auto& in) {
         const std::string title = RestOf(in);
         for (const xcb_window_t window : m_crowd) SetTitle(title, window);
       }},
      {"class",
       [this](auto& in) {
         const auto bundleId = Read<std::string>(in);
         SetClass(bundleId, RestOf(in));
       }},
      {"pid", [this](auto& in) { SetPid(Read<uint32_t>(in)); }},
      {"icon", [this](auto& in) { SetIcon(ReadColor(in)); }},
      {"cursor", [this](auto& in) { SetCursor(in); }},
      {"shape", [this](auto& in) { SetShape(m_x, m_id, XCB_SHAPE_SK_BOUNDING, ReadRect(in)); }},
      {"mesh", [this](auto& in) { SetMesh(in); }},
      {"type",
       [this](auto& in) {
         SetWords("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {Intern(m_x, "_NET_WM_WINDOW_TYPE_" + RestOf(in))});
       }},
      {"popup", [this](auto&) { xcb_change_window_attributes(m_x, m_id, XCB_CW_OVERRIDE_REDIRECT, &kTrue); }},
      {"undecorated",
       [this](auto&) {
         SetWords("_MOTIF_WM_HINTS", Intern(m_x, "_MOTIF_WM_HINTS"), {2, 0, 0, 0, 0});
       }},
      {"property", [this](auto& in) { SetNumbers(in); }},
      {"show", [this](auto&) { Show(); }},
      {"hide", [this](auto&) { xcb_unmap_window(m_x, m_id); }},
      {"minimize", [this](auto&) { Request("WM_CHANGE_STATE", {kIconic}); }},
      {"raise",
       [this](auto&) { xcb_configure_window(m_x, m_id, XCB_CONFIG_WINDOW_STACK_MODE, &kStackAbove); }},
      {"state", [this](auto& in) { ChangeState(in); }},
      {"desktop", [this](auto& in) { Request("_NET_WM_DESKTOP", {Read<uint32_t>(in)}); }},
      {"compositor",
       [this](auto&) {
         xcb_set_selection_owner(m_x, m_id, m_x.GetAtoms().compositorSelection, XCB_CURRENT_TIME);
       }},
      {"freeze", [this](auto&) { m_frozen = true; }},
      {"thaw",
       [this](auto&) {
         m_frozen = false;
         Paint();
       }},
      {"animate", [this](auto&) { m_nextStep = Clock::now(); }},
      {"crowd", [this](auto& in) { MakeCrowd(in); }},
  };
};

}  // namespace
}  // namespace support

int main() {
  using namespace support;
  const auto x = Connection::Open();
  if (!x) {
    std::cout << "error no display" << std::endl;
    return 1;
  }
  Window window(*x);
  std::cout << window.Id() << std::endl;

  // Unbuffered, so that a command never waits in the stream where poll cannot see it.
  setvbuf(stdin, nullptr, _IONBF, 0);
  for (std::string line; x->IsAlive();) {
    pollfd inputs[] = {{STDIN_FILENO, POLLIN, 0}, {xcb_get_file_descriptor(*x), POLLIN, 0}};
    poll(inputs, 2, window.Work());
    if (inputs[0].revents == 0) continue;
    if (!std::getline(std::cin, line)) break;
    std::cout << Answer(window, line) << std::endl;
  }
}
