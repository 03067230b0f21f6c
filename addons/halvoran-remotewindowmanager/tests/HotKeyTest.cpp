#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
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

/// Whether the polling thread waits for the server: it is in `poll` (7 on x86-64) or `ppoll` (271).
bool IsPollingThreadWaiting() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::string call;
    std::ifstream(task.path() / "comm") >> name;
    std::ifstream(task.path() / "syscall") >> call;
    if (name == "thread-timer" && (call == "7" || call == "271")) return true;
  }
  return false;
}

TEST_F(HotKeyTest, TheLastRemovalWaitsABoundedTimeForAServerThatDoesNotAnswer) {
  EXPECT_TRUE(m_hotKey->registerHotKeyObserver(kNone, kA));
  Keys("keydown", {kKeyA});
  EXPECT_EQ(m_events.Take(1), Lines{"65 down"});

  const pid_t server = std::stoi(m_desktop.Send("server-pid"));
  ASSERT_EQ(kill(server, SIGSTOP), 0);
  std::atomic<bool> resumed = false;
  // Only a removal that waits without end meets this.
  std::jthread watchdog([&](const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(10), [] { return false; });
    resumed = true;
    kill(server, SIGCONT);
  });
  ASSERT_TRUE(support::WaitFor(IsPollingThreadWaiting));
  m_hotKey->unregisterHotKeyObserver(kNone, kA);
  EXPECT_FALSE(resumed);
  watchdog.request_stop();
  watchdog.join();
  kill(server, SIGCONT);

  // The server is asked again once it answers, and the key is still down.
  EXPECT_TRUE(m_hotKey->registerHotKeyObserver(kNone, kA));
  EXPECT_EQ(m_events.Take(1), Lines{"65 down"});
  Keys("keyup", {kKeyA});
  EXPECT_EQ(m_events.Take(1), Lines{"65 up"});
}

}  // namespace
}  // namespace HALVORAN_REMOTEWINDOWMANAGER
