#include <gmock/gmock.h>

#include <memory>
#include <optional>

#include "addons/halvoran-remotewindowmanager/src/WindowManager.h"
#include "platform/desktop/include/Displays.h"
#include "platform/desktop/include/EventPump.h"
#include "tests/support/WaitFor.h"
#include "tests/support/desktop/PrivateDesktop.h"
#include "tests/support/events/EventRecorder.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

using support::TestWindow;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using Texts = std::vector<std::string>;

constexpr platform::Rect kLeft{100, 100, 200, 150};
constexpr platform::Rect kRight{450, 100, 200, 150};

constexpr std::string_view kRect = "ON_WINDOW_EVENT_RECT_CHANGE";
constexpr std::string_view kStatus = "ON_WINDOW_STATUS_CHANGED";
constexpr std::string_view kActive = "ON_ACTIVE_STATUS_CHANGED";
constexpr std::string_view kMouse = "ON_MOUSE_EVENT";
constexpr std::string_view kHotKey = "ON_HOT_KEY_EVENT";

/// The start of the text of a window's event.
std::string Of(std::string_view event, const TestWindow& window) {
  return fmt::format("{}({},", event, window.Id());
}

std::string Id(const TestWindow& window) { return std::to_string(window.Id()); }

void Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  support::Run(command);
}

/// The manager as the addon has it, on the thread that pumps the desktop's events. The test stands for
/// JavaScript: it acts on an event once it has taken it, as a listener would.
class WindowManagerTest : public testing::Test {
 protected:
  /// Pumps until an event's text starts with `prefix`, and answers the texts of all that have come.
  Texts PumpUntil(std::string_view prefix) {
    Texts texts;
    std::ignore = support::WaitFor([&] {
      platform::desktop::PumpEvents();
      bool found = false;
      for (const auto& event : m_events.Take()) {
        texts.push_back(event.Text());
        found |= texts.back().starts_with(prefix);
      }
      return found;
    });
    return texts;
  }

  void Register(const TestWindow& window) {
    m_manager->RegisterWindowEventObserver(window.Id(), window.Pid());
    EXPECT_THAT(PumpUntil(Of(kActive, window)), Contains(StartsWith(Of(kActive, window))));
  }

  support::PrivateDesktop m_desktop;
  support::EventRecorder m_events;
  std::unique_ptr<WindowManager> m_manager = std::make_unique<WindowManager>();
};

TEST_F(WindowManagerTest, WatchesWindowsWhileObserversComeAndGoAsTheirEventsArrive) {
  const TestWindow left(kLeft, support::kRed);
  const TestWindow right(kRight, support::kGreen);
  Register(left);
  Register(right);
  m_manager->RegisterMouseTrackingObserver(left.Id(), 0);

  // Each move of the right window replaces its observer as soon as it is told, with more of the move to come.
  for (const int x : {500, 550}) {
    Xdotool({"windowmove", Id(right), std::to_string(x), "300"});
    PumpUntil(Of(kRect, right));
    m_manager->RevokeWindowEventObserver(right.Id());
    Register(right);
  }

  // The tracker follows the left window, whose observer reports where it went.
  Xdotool({"windowmove", Id(left), "150", "350"});
  const Texts moved = PumpUntil(Of(kRect, left));
  const WindowRect rect = m_manager->GetWindowRect(left.Id());
  EXPECT_THAT(moved, Contains(fmt::format("{}({}, {{x: {}, y: {}, width: {}, height: {}}})", kRect, left.Id(),
                                          rect.x, rect.y, rect.width, rect.height)));
  Xdotool({"mousemove", std::to_string(rect.x + 5), std::to_string(rect.y + 7)});
  EXPECT_THAT(PumpUntil(kMouse), Contains(fmt::format("{}(0, 5, 7)", kMouse)));

  m_manager->RevokeWindowEventObserver(left.Id());
  m_manager->RevokeWindowEventObserver(right.Id());
  Xdotool({"windowmove", Id(left), "100", "100", "windowmove", Id(right), "450", "100"});
  Xdotool({"mousemove", std::to_string(rect.x + 6), std::to_string(rect.y + 7)});
  EXPECT_THAT(PumpUntil(kMouse), Not(Contains(HasSubstr(kRect))));
}

TEST_F(WindowManagerTest, LetsATrackerGoAsItReports) {
  const TestWindow window(kLeft, support::kRed);
  const WindowRect rect = m_manager->GetWindowRect(window.Id());
  m_manager->RegisterMouseTrackingObserver(window.Id(), 0);
  m_manager->RegisterDesktopMouseTrackingObserver(platform::desktop::MainDisplay().id);

  // Once either tracker has reported, the desktop's goes; the window's goes on.
  Xdotool({"mousemove", std::to_string(rect.x + 5), std::to_string(rect.y + 5)});
  PumpUntil(kMouse);
  m_manager->RevokeDesktopMouseTrackingObserver(platform::desktop::MainDisplay().id);
  Xdotool({"mousemove", std::to_string(rect.x + 6), std::to_string(rect.y + 5)});
  const std::string inWindow = fmt::format("{}(2, 6, 5)", kMouse);
  const Texts moved = PumpUntil(inWindow);
  EXPECT_THAT(moved, Contains(inWindow));
  EXPECT_THAT(moved, Not(Contains(fmt::format("{}(2, {}, {})", kMouse, rect.x + 6, rect.y + 5))));
}

TEST_F(WindowManagerTest, ReportsHotKeysFromTheirOwnThreadAndEndsWhileItPolls) {
  constexpr KeyModifiers kCtrl{.ctrlKey = true};
  constexpr int kA = 65;
  EXPECT_TRUE(m_manager->registerHotKeyObserver(kCtrl, kA));
  Xdotool({"keydown", "37", "38"});  // Control, A

  // Nothing on this thread pumps or polls while it waits, so the report comes from another.
  const auto pressed = m_events.Await(kHotKey);
  ASSERT_TRUE(pressed);
  EXPECT_EQ(
      pressed->Text(),
      fmt::format("{}({{ctrlKey: true, altKey: false, shiftKey: false, metaKey: false}}, 65, 1)", kHotKey));

  // Hot keys come and go while the thread polls, and the manager ends while it may be reporting a release.
  EXPECT_TRUE(m_manager->registerHotKeyObserver({}, kA));
  const auto alone = m_events.Await(kHotKey);
  ASSERT_TRUE(alone);
  EXPECT_THAT(alone->Text(), HasSubstr("ctrlKey: false"));
  m_manager->unregisterHotKeyObserver({}, kA);
  Xdotool({"keyup", "37", "38"});
  m_manager.reset();
}

TEST_F(WindowManagerTest, CanBeDestroyedAsEachOfItsReportsArrives) {
  const TestWindow window(kLeft, support::kRed);
  std::optional<TestWindow> sibling;
  struct Case {
    std::string_view event;
    std::function<void()> cause;  ///< With more to come after the first report.
  };
  const Case cases[] = {
      {kRect,
       [&] {
         Xdotool({"windowmove", Id(window), "200", "200", "windowsize", Id(window), "220", "160"});
       }},
      {kStatus,
       [&] { sibling.emplace(kRight, support::kGreen, Texts{"pid " + std::to_string(window.Pid())}); }},
      {kMouse,
       [&] {
         Xdotool({"mousemove", "210", "210", "mousemove", "220", "220"});
       }},
  };
  for (const auto& [event, cause] : cases) {
    SCOPED_TRACE(event);
    m_manager = std::make_unique<WindowManager>();
    Register(window);
    m_manager->RegisterMouseTrackingObserver(window.Id(), 0);
    cause();
    EXPECT_THAT(PumpUntil(event), Contains(StartsWith(event)));
    m_manager.reset();

    // Whatever the desktop still has to tell finds nobody.
    platform::desktop::PumpEvents();
    std::ignore = m_events.Take();
  }
}

}  // namespace
}  // namespace HALVORAN_REMOTEWINDOWMANAGER
