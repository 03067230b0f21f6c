#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "addons/halvoran-remotecontrol/src/CaptureFile.h"
#include "addons/halvoran-remotecontrol/src/FakeMessage.h"
#include "addons/halvoran-remotecontrol/src/Host.h"
#include "libs/halvoran-common/src/KeycodeConverter.h"
#include "platform/base/include/Owned.h"
#include "platform/desktop/include/Keyboard.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace HALVORAN_REMOTECONTROL {
namespace {

using support::WaitFor;

/// JavaScript's key codes.
constexpr int32_t kA = 65;
constexpr int32_t kB = 66;
constexpr int32_t kForWeeks = INT32_MAX;

constexpr RectangularAreaSize kViewport{800, 600};

struct Step {
  int32_t keycode;
  bool pressed;
  int32_t delayMs = 0;
};

/// A host replaying the capture file onto a desktop of its own, as the addon does.
class HostTest : public testing::Test {
 protected:
  HostTest() { setenv("HOME", m_home.Path().c_str(), 1); }

  static void WriteCapture(const std::vector<Step>& steps) {
    const platform::Owned<std::FILE, &std::fclose> file(std::fopen(CaptureFilePath().c_str(), "wb"));
    ASSERT_TRUE(file);
    for (const auto& [keycode, pressed, delayMs] : steps) {
      WriteRecord(file.get(), delayMs, KeyEvent{.keycode = keycode, .pressed = pressed});
    }
  }

  static bool IsDown(int32_t keycode) {
    return platform::desktop::IsKeyDown(HALVORAN_COMMON::KeycodeConverter::DomCodeToNativeKeycode(keycode));
  }

  support::PrivateDesktop m_desktop;
  support::TempDir m_home;
  std::unique_ptr<Host> m_host = std::make_unique<Host>();
};

TEST_F(HostTest, AStopCutsADelayShortAndReleasesWhatTheReplayHolds) {
  WriteCapture({{kA, true}, {kB, true, kForWeeks}, {kB, false}});
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(m_host->StartHost(kViewport), ErrorCode::kSuccess);
    EXPECT_EQ(m_host->StartHost(kViewport), ErrorCode::kHostAlreadyStarted);
    ASSERT_TRUE(WaitFor([] { return IsDown(kA) && IsDown(kB); }));
    EXPECT_EQ(m_host->StopHost(), ErrorCode::kSuccess);
    EXPECT_FALSE(IsDown(kA) || IsDown(kB));
  }
  EXPECT_EQ(m_host->StopHost(), ErrorCode::kHostNotStarted);
}

TEST_F(HostTest, StopsAndEndsInTheMidstOfAReplay) {
  std::vector<Step> steps;
  for (int i = 0; i < 500; ++i) steps.insert(steps.end(), {{kA, true}, {kA, false}});
  steps.push_back({kB, true, kForWeeks});
  WriteCapture(steps);

  // Stopped while it injects, and again after it has ended by itself, releasing what it held.
  ASSERT_EQ(m_host->StartHost(kViewport), ErrorCode::kSuccess);
  EXPECT_EQ(m_host->StopHost(), ErrorCode::kSuccess);
  WriteCapture({{kA, true, 500}});
  ASSERT_EQ(m_host->StartHost(kViewport), ErrorCode::kSuccess);
  ASSERT_TRUE(WaitFor([] { return IsDown(kA); }));
  ASSERT_TRUE(WaitFor([] { return !IsDown(kA); }));
  EXPECT_EQ(m_host->StopHost(), ErrorCode::kSuccess);

  // Destroyed while it waits.
  WriteCapture(steps);
  ASSERT_EQ(m_host->StartHost(kViewport), ErrorCode::kSuccess);
  ASSERT_TRUE(WaitFor([] { return IsDown(kB); }));
  m_host.reset();
  EXPECT_FALSE(IsDown(kB));
}

}  // namespace
}  // namespace HALVORAN_REMOTECONTROL
