#include <gmock/gmock.h>

#include <utility>

#include "addons/halvoran-remotewindowmanager/src/AccessibilityUtil.h"
#include "addons/halvoran-remotewindowmanager/src/Log.h"
#include "tests/support/Files.h"
#include "tests/support/desktop/PrivateDesktop.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {
namespace {

using support::PrivateDesktop;
using support::TestWindow;
using testing::HasSubstr;
using testing::Not;

constexpr platform::Rect kInside{100, 100, 200, 150};

/// How a window is described, and what the log says meanwhile.
struct Described {
  WindowInfo info;
  std::string log;
};

/// A logger lives as long as its process, so there is one folder for all the tests that run in it.
Described Describe(uint32_t windowId) {
  static const support::TempDir logs;
  [[maybe_unused]] static const int created = kLog.Create(0, logs.Path());
  static size_t seen = 0;
  Described described{AccessibilityUtil::GetWindowInfo(platform::desktop::DescribeWindow(windowId).value())};
  const std::string log = support::ReadLogs(logs.Path());
  described.log = log.substr(std::exchange(seen, log.size()));
  return described;
}

TEST(AccessibilityUtil, TellsTheFocusWhereTheWindowManagerKnowsIt) {
  PrivateDesktop desktop;
  const TestWindow popup(kInside, support::kRed, {"popup"});
  // Nothing has the focus: the window manager names no window.
  const Described unfocused = Describe(popup.Id());
  EXPECT_FALSE(unfocused.info.focused);
  EXPECT_THAT(unfocused.log, HasSubstr("get focused window failed,code: -25212"));
  EXPECT_THAT(unfocused.log, Not(HasSubstr("get focused application failed")));

  const TestWindow window(kInside, support::kGreen, {"title Notes"});
  support::Run({"xdotool", "windowactivate", "--sync", std::to_string(window.Id())});
  const Described focused = Describe(window.Id());
  EXPECT_TRUE(focused.info.focused);
  EXPECT_EQ(focused.info.pid, window.Pid());
  EXPECT_THAT(focused.log, HasSubstr("focused:true"));
  EXPECT_THAT(focused.log, Not(HasSubstr("failed")));
  EXPECT_FALSE(Describe(popup.Id()).info.focused);
}

TEST(AccessibilityUtil, WarnsOfAWindowWithoutOwnerAndOfNoWindowManagerToTellTheFocus) {
  // Without its resource extension the server cannot tell who made a window.
  PrivateDesktop desktop({800, 600}, {"-extension", "X-Resource"}, PrivateDesktop::Manager::kNone);
  const TestWindow window(kInside, support::kRed, {"pid 0"});
  const uint32_t orphan = window.Id();
  const Described described = Describe(orphan);
  EXPECT_EQ(described.info.pid, -1);
  EXPECT_EQ(described.info.windowId, orphan);
  EXPECT_FALSE(described.info.focused);
  EXPECT_THAT(described.log, HasSubstr("AXUIElementGetPid failed,-25212"));
  EXPECT_THAT(described.log, HasSubstr("get property [AXTitle] failed,error:-25212"));
  EXPECT_EQ(described.info.title, "null");
  EXPECT_THAT(described.log, HasSubstr("get focused application failed,code: -25204"));
  EXPECT_THAT(described.log, Not(HasSubstr("get focused window failed")));
}

}  // namespace
}  // namespace HALVORAN_REMOTEWINDOWMANAGER
