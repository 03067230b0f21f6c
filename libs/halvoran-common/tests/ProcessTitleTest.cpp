#include <gtest/gtest.h>

#include <thread>

#include "libs/halvoran-common/src/ProcessTitle.h"
#include "tests/support/Files.h"

namespace HALVORAN_COMMON {
namespace {

std::string ShownName() { return support::SplitLines(support::ReadFile("/proc/self/comm")).at(0); }

TEST(ProcessTitle, IsShownAsFarAsTheSystemKeepsItAndRememberedWhole) {
  EXPECT_EQ(process_title(), "");
  EXPECT_EQ(set_process_title("Meeting"), 0);
  EXPECT_EQ(ShownName(), "Meeting");

  EXPECT_EQ(set_process_title("A 视频会议窗口"), 0);
  EXPECT_EQ(ShownName(), "A 视频会议");
  EXPECT_EQ(process_title(), "A 视频会议窗口");
}

TEST(ProcessTitle, IsRememberedButNotShownWhenEmptyOrSetOffTheMainThread) {
  ASSERT_EQ(set_process_title("Meeting"), 0);

  std::thread([] { EXPECT_EQ(set_process_title("Worker"), -1); }).join();
  EXPECT_EQ(set_process_title(nullptr), -1);
  EXPECT_EQ(process_title(), "Worker");

  EXPECT_EQ(set_process_title(""), -1);
  EXPECT_EQ(process_title(), "");
  EXPECT_EQ(ShownName(), "Meeting");
}

}  // namespace
}  // namespace HALVORAN_COMMON
