#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "addons/halvoran-remotewindowmanager/src/HotKey.h"
#include "tests/support/Inbox.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

using Lines = std::vector<std::string>;

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{.ctrlKey = true};
constexpr int kA = 65;

/// The server's key codes, for xdotool; by their names it would add modifiers of its own.
constexpr int kKeyA = 38;
constexpr int kControl = 37;

/// The hot keys as the addon has them: registered on one thread, polled on their own, and reported to an
/// observer that may run anywhere.
class HotKeyTest : public testing::Test {
 protected:
  HotKeyTest() { Observe(); }

  /// Notes each event.
  void Observe() {
    m_hotKey->setHotKeyObserver([this](const KeyModifiers& modifiers, int key, HotKeyState state) {
      m_events.Add(std::string(modifiers.ctrlKey ? "ctrl+" : "") + std::to_string(key) +
                   (state == HotKeyState::kPressed ? " down" : " up"));
    });
  }

  static void Keys(const char* action, std::initializer_list<int> keys) {
    std::vector<std::string> command{"xdotool", action};
    for (const int key : keys) command.push_back(std::to_string(key));
    support::Run(command);
  }

  support::PrivateDesktop m_desktop;
  support::Inbox<std::string> m_events;
  std::unique_ptr<HotKey> m_hotKey = std::make_unique<HotKey>();
};

TEST_F(HotKeyTest, ReportsEachChangeFromItsThreadForAsLongAsAnyIsRegistered) {
  EXPECT_TRUE(m_hotKey->registerHotKeyObserver(kCtrl, kA));
  EXPECT_TRUE(m_hotKey->registerHotKeyObserver(kNone, kA));
  Keys("keydown", {kControl, kKeyA});
  // Each key is asked for on its own, so one poll may see the key for one hot key and not yet for the other.
  Lines pressed = m_events.Take(2);
  std::ranges::sort(pressed);
  EXPECT_EQ(pressed, (Lines{"65 down", "ctrl+65 down"}));
  Keys("keyup", {kControl});
  EXPECT_EQ(m_events.Take(1), Lines{"ctrl+65 up"});

  // The last one stops the thread, and the next starts it again; a new hot key begins released.
  m_hotKey->unregisterHotKeyObserver(kNone, kA);
  m_hotKey->unregisterHotKeyObserver(kCtrl, kA);
  EXPECT_TRUE(m_hotKey->registerHotKeyObserver(kNone, kA));
  EXPECT_EQ(m_events.Take(1), Lines{"65 down"});
  Keys("keyup", {kKeyA});
  EXPECT_EQ(m_events.Take(1), Lines{"65 up"});
}

TEST_F(HotKeyTest, TakesChangesWhileItsObserverRunsAndEndsWhileItPolls) {
  std::atomic<bool> called = false;
  std::atomic<bool> released = false;
  m_hotKey->setHotKeyObserver([&](const KeyModifiers&, int, HotKeyState) {
    called = true;
    released.wait(false);
  });
  EXPECT_TRUE(m_hotKey->registerHotKeyObserver(kNone, kA));
  Keys("keydown", {kKeyA});
  ASSERT_TRUE(support::WaitFor([&] { return called.load(); }));

  // Another thread registers and puts the first observer back while the slow one still runs.
  std::jthread other([&] {
    EXPECT_TRUE(m_hotKey->registerHotKeyObserver(kCtrl, kA));
    Observe();
  });
  released = true;
  released.notify_all();
  other.join();
  Keys("keydown", {kControl});
  EXPECT_EQ(m_events.Take(1), Lines{"ctrl+65 down"});

  // Both keys are down, and the thread goes on polling them until the end.
  m_hotKey.reset();
  Keys("keyup", {kControl, kKeyA});
}

}  // namespace
}  // namespace HALVORAN_REMOTEWINDOWMANAGER
