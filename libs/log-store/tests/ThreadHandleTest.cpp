#include <gmock/gmock.h>

#include <array>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/log-store/src/sentrel/Diagnostics.h"
#include "libs/log-store/src/sentrel/ThreadHandle.h"
#include "tests/support/WaitFor.h"

namespace sentrel {
namespace {

TEST(ThreadHandle, StartsOneNamedThreadAndReturnsWhenItIsUp) {
  std::atomic<int> runs = 0;
  std::array<char, 16> name{};
  std::atomic<ThreadContext*> running = nullptr;
  size_t stackSize = 0;
  ThreadHandle handle(
      "worker",
      [&](ThreadContext& context) {
        ++runs;
        running = &context;
        pthread_getname_np(pthread_self(), name.data(), name.size());
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stackSize);
        pthread_attr_destroy(&attributes);
        context.ReportUp();
        EXPECT_TRUE(support::WaitFor([&] { return context.command == ThreadCommand::Restart; }));
      },
      [](const std::exception_ptr&) { return Abort{}; });

  handle.Start();
  EXPECT_EQ(handle.Status(), ThreadStatus::Up);
  EXPECT_STREQ(name.data(), "t:worker");
  EXPECT_EQ(stackSize, 2u << 20);
  handle.Start();
  running.load()->command = ThreadCommand::Restart;
  ASSERT_TRUE(support::WaitFor([&] { return handle.Status() == ThreadStatus::Down; }));
  EXPECT_EQ(runs, 1);
}

TEST(ThreadHandle, OutlivesAFailingBodyAndAFailingPolicy) {
  using Lines = HALVORAN_COMMON::Singleton<std::vector<std::string>>;
  g_maxLevel = Level::kInfo;
  g_logger = [](Level, std::string_view, std::string_view line) { Lines::GetInstance()->emplace_back(line); };

  int runs = 0;
  ThreadHandle handle(
      "w",
      [&](ThreadContext& context) {
        context.ReportUp();
        if (++runs == 1) throw std::runtime_error("body");
      },
      [&](const std::exception_ptr& failure) -> RetryMethod {
        if (failure) return Retry{};
        if (runs == 2) throw std::runtime_error("policy");
        return Abort{};
      });
  handle.Start();
  ASSERT_TRUE(support::WaitFor([&] { return handle.Status() == ThreadStatus::Down; }));

  EXPECT_THAT(
      *Lines::GetInstance(),
      testing::ElementsAre("t:w <thread_func> exited: <failed: body> retry_method: <Retry { after: 0s }>",
                           "t:w retry in: 0s", "t:w: <on_exit> panicked: failed: policy", "t:w retry in: 1s",
                           "t:w <thread_func> exited: <returned> retry_method: <Abort>", "t:w aborted"));
}

}  // namespace
}  // namespace sentrel
