#include <gtest/gtest.h>

#include <atomic>

#include "libs/halvoran-common/src/FatalSignals.h"

namespace HALVORAN_COMMON {
namespace {

// Two links stand for two deliverables, each with its own copy of the library.
std::array<std::atomic<int>, 2> g_work{};
std::atomic<int> g_before = 0;

constinit FatalSignalLink g_lower([](int) { ++g_work[0]; }, 1);
constinit FatalSignalLink g_upper([](int) { ++g_work[1]; }, 2);

void LowerHandler(int signal, siginfo_t* info, void* context) { g_lower.Handle(signal, info, context); }
void UpperHandler(int signal, siginfo_t* info, void* context) { g_upper.Handle(signal, info, context); }

TEST(FatalSignalLink, TheFirstStopSignalRunsEveryLinkOnceAndTheNextReachesTheActionBeforeThem) {
  struct sigaction before {};
  before.sa_handler = [](int) { ++g_before; };
  for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &before, nullptr);
  g_lower.Install(LowerHandler);
  g_upper.Install(UpperHandler);
  g_lower.Install(LowerHandler);  // again, as a second init does: no loop

  for (const int signal : {SIGINT, SIGTERM}) {
    g_work[0] = g_work[1] = g_before = 0;
    raise(signal);
    EXPECT_EQ(g_work[0], 1) << signal;
    EXPECT_EQ(g_work[1], 1) << signal;
    EXPECT_EQ(g_before, 0) << signal;
    raise(signal);
    EXPECT_EQ(g_work[0] + g_work[1], 2) << signal;
    EXPECT_EQ(g_before, 1) << signal;
  }
}

TEST(FatalSignalLink, KnowsALinkByItsActionAlone) {
  struct sigaction installed {};
  g_upper.Install(UpperHandler);
  sigaction(SIGTERM, nullptr, &installed);
  EXPECT_TRUE(FatalSignalLink::IsLink(installed));

  struct sigaction other = installed;
  sigaddset(&other.sa_mask, SIGUSR1);
  EXPECT_FALSE(FatalSignalLink::IsLink(other));
  sigemptyset(&other.sa_mask);
  EXPECT_FALSE(FatalSignalLink::IsLink(other));
}

}  // namespace
}  // namespace HALVORAN_COMMON
