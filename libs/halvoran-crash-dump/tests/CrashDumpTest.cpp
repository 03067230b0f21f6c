#include <gmock/gmock.h>

#include <csignal>

#include "libs/halvoran-crash-dump/src/CrashDump.h"
#include "libs/halvoran-crash-dump/src/SignalSafeClock.h"
#include "libs/halvoran-crash-dump/src/StackDump.h"
#include "tests/support/Files.h"

namespace HALVORAN_CRASH_DUMP {
namespace {

std::string LogName(int index) { return "halvoran-202401010000" + std::to_string(index) + "-crash.log"; }

TEST(CrashDump, InstallationKeepsTheTwentyNewestCrashLogsAndEveryOtherFile) {
  const support::TempDir dir;
  std::vector<std::string> kept{"halvoran-0-crash.log.txt", "halvoran-PCSDK_2020-01-01.log", "a-crash.log"};
  for (int index = 15; index < 35; ++index) kept.push_back(LogName(index));
  for (const std::string& name : kept) support::WriteFile(dir / name, "");
  for (int index = 10; index < 15; ++index) support::WriteFile(dir / LogName(index), "");

  InstallCrashHandler(dir.Path().string() + "/", true);
  EXPECT_THAT(support::ListFolder(dir.Path()), testing::UnorderedElementsAreArray(kept));
}

TEST(CrashDump, AnEmptyDirectoryInstallsNothing) {
  EXPECT_EXIT((InstallCrashHandler("", true), raise(SIGTERM)), testing::KilledBySignal(SIGTERM), "^$");
}

TEST(CrashDump, WithoutItsDirectoryTheLogGoesToStandardError) {
  const support::TempDir dir;
  EXPECT_EXIT((InstallCrashHandler(dir / "missing", true), raise(SIGTERM), _exit(0)),
              testing::ExitedWithCode(0),
              "^Received fatal signal: SIGTERM\\(15\\)\tPID: [0-9]+\n\n\\*{5} SIGNAL "
              "SIGTERM\\(15\\)\n.*\tstack dump \\[1\\]  .*"
              "\n\nexitWithDefaultSignalHandler:162\\. Exiting due to signal , 15   \n\n$");
}

TEST(CrashDump, AnInterruptOnlyRunsTheCallbackAndALaterInstallationCatchesTheNextOne) {
  const support::TempDir dir;
  static std::atomic<int> calls = 0;
  for (int round = 1; round <= 2; ++round) {
    installCrashHandler(dir.Path(), true, [] { ++calls; });
    raise(SIGINT);
    EXPECT_EQ(calls, round);
  }
  EXPECT_THAT(support::ListFolder(dir.Path()), testing::IsEmpty());
}

TEST(CrashDump, NamesTheSignalsThatItTakesAndNumbersTheOthers) {
  const std::pair<int, std::string_view> names[] = {
      {SIGINT, "SIGINT"},   {SIGILL, "SIGILL"},   {SIGABRT, "SIGABRT"},          {SIGFPE, "SIGFPE"},
      {SIGSEGV, "SIGSEGV"}, {SIGTERM, "SIGTERM"}, {SIGBUS, "UNKNOWN SIGNAL(7)"}, {0, "UNKNOWN SIGNAL(0)"}};
  for (const auto& [signal, name] : names) EXPECT_EQ(exitReasonName(signal).View(), name) << signal;
}

TEST(StackDump, WritesEachFrameAsTheSystemsSymbolLineDoes) {
  constexpr uintptr_t kAddress = 0x18c0366;
  const FramePlace demangled{"/lib/a.so", "_ZN1a4workEi", 0x18c0300, 0x7f0000};
  const FramePlace plain{"/lib/a.so", "work", 0x18c0300, 0x7f0000};
  const FramePlace library{"/lib/a.so", nullptr, 0, 0x1000000};
  const FramePlace program{"node", nullptr, 0, 0};
  const struct {
    const FramePlace* place;
    const char* entry;
  } kCases[] = {
      {&demangled, "\n\tstack dump [3]  /lib/a.so : a::work(int)+0x66 [0x18c0366]\n"},
      {&plain, "\tstack dump [3]  /lib/a.sowork+0x66 [0x18c0366]\n"},
      {&library, "\tstack dump [3]  /lib/a.so+0x8c0366 [0x18c0366]\n"},
      {&program, "\tstack dump [3]  node() [0x18c0366]\n"},
      {nullptr, "\tstack dump [3]  [0x18c0366]\n"},
  };
  for (const auto& [place, entry] : kCases) {
    CrashText text;
    AppendFrame(text, 3, kAddress, place);
    EXPECT_EQ(text.View(), entry);
  }
}

TEST(StackDump, AnswersTheStackOrTheTextGiven) {
  EXPECT_EQ(stackdump("given"), "given");
  for (const char* none : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_THAT(stackdump(none), testing::HasSubstr("\tstack dump [1]  "));
  }
}

TEST(SignalSafeClock, FollowsAChangeToSummerTimeThatComesAfterItWasMade) {
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  constexpr std::time_t kChange = 1711846800;  // 2024-03-31 01:00 UTC
  const SignalSafeClock clock(kChange - 5'000'000);
  EXPECT_EQ(clock.Stamp(kChange - 1), 20240331015959);
  EXPECT_EQ(clock.Stamp(kChange), 20240331030000);
}

}  // namespace
}  // namespace HALVORAN_CRASH_DUMP
