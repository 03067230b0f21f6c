#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <optional>

#include "addons/halvoran-remotewindowmanager/src/WindowManager.h"
#include "addons/halvoran-remotewindowmanager/tests/RecordedEvents.h"
#include "platform/desktop/include/Displays.h"
#include "platform/desktop/include/EventPump.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

using support::TestWindow;
using testing::Contains;
using testing::HasSubstr;
using testing::StartsWith;
using Texts = std::vector<std::string>;

constexpr platform::Rect kLeft{100, 100, 200, 150};
constexpr platform::Rect kRight{450, 100, 200, 150};

std::string Id(const TestWindow& window) { return std::to_string(window.Id()); }

void Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  support::Run(command);
}

/// The manager as the addon has it, on the thread that pumps the desktop's events, with the events that it
/// sends noted on whichever thread sends them.
class WindowManagerTest : public testing::Test {
 protected:
  ~WindowManagerTest() override { RecordedEvents::Get().SetHook({}); }

  /// Pumps until an event starts with `prefix`, and answers the texts of all that have come.
  static Texts PumpUntil(const std::string& prefix) {
    Texts texts;
    std::ignore = support::WaitFor([&] {
      platform::desktop::PumpEvents();
      bool found = false;
      for (auto& event : RecordedEvents::Get().inbox.Take()) {
        found |= event.text.starts_with(prefix);
        texts.push_back(std::move(event.text));
      }
      return found;
    });
    return texts;
  }

  static void OnEvent(const std::string& prefix, std::function<void()> action) {
    RecordedEvents::Get().SetHook([prefix, action = std::move(action)](const std::string& text) {
      if (text.starts_with(prefix)) action();
    });
  }

  void Register(const TestWindow& window) {
    m_manager->RegisterWindowEventObserver(window.Id(), window.Pid());
    EXPECT_THAT(PumpUntil("ACTIVE " + Id(window)), Contains(StartsWith("ACTIVE " + Id(window))));
  }

  support::PrivateDesktop m_desktop;
  std::unique_ptr<WindowManager> m_manager = std::make_unique<WindowManager>();
};

TEST_F(WindowManagerTest, WatchesWindowsWhileObserversComeAndGoInTheirOwnCallbacks) {
  const TestWindow left(kLeft, support::kRed);
  const TestWindow right(kRight, support::kGreen);
  Register(left);
  Register(right);
  m_manager->RegisterMouseTrackingObserver(left.Id(), 0);

  // Each move of the right window replaces its observer from inside that observer's notification.
  OnEvent("RECT " + Id(right), [&] {
    m_manager->RevokeWindowEventObserver(right.Id());
    m_manager->RegisterWindowEventObserver(right.Id(), right.Pid());
  });
  for (const int x : {500, 550}) {
    Xdotool({"windowmove", Id(right), std::to_string(x), "300"});
    EXPECT_THAT(PumpUntil("RECT " + Id(right)), Contains(StartsWith("ACTIVE " + Id(right))));
  }
  RecordedEvents::Get().SetHook({});

  // The tracker follows the left window, whose observer reports where it went.
  Xdotool({"windowmove", Id(left), "150", "350"});
  const Texts moved = PumpUntil("RECT " + Id(left));
  const WindowRect rect = m_manager->GetWindowRect(left.Id());
  EXPECT_THAT(moved, Contains(fmt::format("RECT {} [{} {} {} {}]", left.Id(), rect.x, rect.y, rect.width,
                                          rect.height)));
  Xdotool({"mousemove", std::to_string(rect.x + 5), std::to_string(rect.y + 7)});
  EXPECT_THAT(PumpUntil("MOUSE"), Contains("MOUSE 0 5 7"));

  m_manager->RevokeWindowEventObserver(left.Id());
  m_manager->RevokeWindowEventObserver(right.Id());
  Xdotool({"windowmove", Id(left), "100", "100", "windowmove", Id(right), "450", "100"});
  Xdotool({"mousemove", std::to_string(rect.x + 6), std::to_string(rect.y + 7)});
  EXPECT_THAT(PumpUntil("MOUSE"), testing::Not(Contains(HasSubstr("RECT"))));
}

TEST_F(WindowManagerTest, LetsATrackerGoWhileItReports) {
  const TestWindow window(kLeft, support::kRed);
  const WindowRect rect = m_manager->GetWindowRect(window.Id());
  m_manager->RegisterMouseTrackingObserver(window.Id(), 0);
  m_manager->RegisterDesktopMouseTrackingObserver(platform::desktop::MainDisplay().id);

  // Whichever tracker reports first, the desktop's goes; the window's goes on.
  OnEvent("MOUSE",
          [&] { m_manager->RevokeDesktopMouseTrackingObserver(platform::desktop::MainDisplay().id); });
  Xdotool({"mousemove", std::to_string(rect.x + 5), std::to_string(rect.y + 5)});
  PumpUntil("MOUSE");
  RecordedEvents::Get().SetHook({});
  Xdotool({"mousemove", std::to_string(rect.x + 6), std::to_string(rect.y + 5)});
  EXPECT_THAT(PumpUntil("MOUSE 2 6 5"),
              testing::Not(Contains(fmt::format("MOUSE 2 {} {}", rect.x + 6, rect.y + 5))));
}

TEST_F(WindowManagerTest, PollsHotKeysOnTheirThreadUntilItIsDestroyedDuringAReport) {
  constexpr KeyModifiers kCtrl{.ctrlKey = true};
  constexpr int kA = 65;
  std::atomic<bool> inFlight = false;
  std::atomic<bool> released = false;
  OnEvent("HOTKEY ctrl+65 1", [&] {
    inFlight = true;
    inFlight.notify_all();
    released.wait(false);
  });
  EXPECT_TRUE(m_manager->registerHotKeyObserver(kCtrl, kA));
  Xdotool({"keydown", "37", "38"});  // Control, A
  inFlight.wait(false);

  // Hot keys come and go while a report is under way, and the manager ends as it finishes.
  EXPECT_TRUE(m_manager->registerHotKeyObserver({}, kA));
  m_manager->unregisterHotKeyObserver({}, kA);
  released = true;
  released.notify_all();
  m_manager.reset();
  Xdotool({"keyup", "37", "38"});

  const auto events = RecordedEvents::Get().inbox.Take();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().text, "HOTKEY ctrl+65 1");
  EXPECT_NE(events.front().thread, std::this_thread::get_id());
}

TEST_F(WindowManagerTest, CanBeDestroyedFromEachOfItsReports) {
  const TestWindow window(kLeft, support::kRed);
  std::optional<TestWindow> sibling;
  struct Case {
    const char* event;
    std::function<void()> cause;
  };
  const Case cases[] = {
      {"RECT",
       [&] {
         Xdotool({"windowmove", Id(window), "200", "200"});
       }},
      {"STATUS",
       [&] { sibling.emplace(kRight, support::kGreen, Texts{"pid " + std::to_string(window.Pid())}); }},
      {"MOUSE",
       [&] {
         Xdotool({"mousemove", "210", "210", "mousemove", "220", "220"});
       }},
  };
  for (const auto& [event, cause] : cases) {
    SCOPED_TRACE(event);
    if (!m_manager) m_manager = std::make_unique<WindowManager>();
    Register(window);
    m_manager->RegisterMouseTrackingObserver(window.Id(), 0);
    OnEvent(event, [&] { m_manager.reset(); });
    cause();
    EXPECT_THAT(PumpUntil(event), Contains(StartsWith(event)));
    EXPECT_EQ(m_manager, nullptr);
    RecordedEvents::Get().SetHook({});
  }
}

}  // namespace
}  // namespace HALVORAN_REMOTEWINDOWMANAGER
