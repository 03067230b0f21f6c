/*
 * Drives the C functions for client logging from the call to the decoded line, and checks the two
 * helpers for time and UTF-8 directly. A test initialises the log with a folder, writes, closes
 * and then decodes, because records reach the day file for certain only with the close. The log is
 * one per process and does not open again once closed, so each test that logs needs a process of
 * its own. Tests about foreign folders or limits have to start as root and otherwise skip those
 * parts.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <thread>

#include "libs/log-store/src/Json.h"
#include "libs/log-store/src/Ostrel.h"
#include "libs/log-store/src/client-log/LocalTime.h"
#include "libs/log-store/tests/BlockDecoder.h"
#include "libs/log-store/tests/OtherUser.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// The sign in a POSIX zone is reversed: "<+08>-8" lies eight hours east of UTC. `tzset` makes the
// C library take up the changed variable.
void SetZone(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
}

// The config and often the folder's path live only for this call, so the log must not hold on to
// their pointers.
int Init(const char* name, const std::filesystem::path& folder) {
  const ClientLogConfig config{.process_name = name, .log_path = folder.c_str()};
  return init_client_log(&config);
}

// Fills in nothing but time, message and level 3, which is written as INFO. Null texts and absent
// numbers leave their keys out of the line.
void Log(const char* message, int64_t timeMs = 0) {
  client_log(timeMs, nullptr, nullptr, message, nullptr, kClientLogAbsent, nullptr, 3, nullptr,
             kClientLogAbsent, nullptr);
}

TEST(ClientLog, WritesEachRecordAsOneLineOfJson) {
  SetZone("<+08>-8");
  const support::TempDir dir;
  EXPECT_EQ(init_client_log(nullptr), -1);
  ASSERT_EQ(Init("app", dir / "new/folder"), 0);

  client_log_v2("id", "a \"b\"\\\n\x01\x7f/é", "extra", "", 4, 1710914587123, "module", "file", 7, "target",
                "thread", 0);
  client_log(1710914587000, "module", "tag", "text", "file", 1, "target", 7, "thread", 2, "extra");
  // A byte that is not UTF-8 is treated differently from null: the key stays and gets a fixed
  // error text, so the line remains valid JSON.
  const char* bad = "\xff";
  client_log_v2(bad, bad, bad, bad, 6, 1000, bad, bad, kClientLogAbsent, bad, bad, kClientLogAbsent);
  // Without a message there is no line at all, hence five more or less odd calls but four records
  // below.
  Log(nullptr);
  // This many milliseconds lie far beyond four-digit years; the record must still get a time whose
  // year starts with 2.
  Log("far future", INT64_MAX);
  client_log_close();

  const std::string end = R"("process_name":"app","client_os":"macos"})";
  // The fraction shows only when there is one: .123 in the first line, none in the second. Level
  // 7, outside the named ones, comes out as DEBUG. The 0x7f stands in an ordinary literal, since a
  // raw one would keep the escape as text.
  EXPECT_THAT(
      DecodeRecords(dir / "new/folder"),
      ElementsAre(
          R"({"log_id":"id","time":"2024-03-20T14:03:07.123+08:00","tag":"","message":"a \"b\"\\\n\u0001)"
          "\x7f"
          R"(/é","module_path":"module","file":"file","line":7,"level":"WARN","target":"target",)"
          R"("thread":"thread","pid":0,"mdc":"extra",)" +
              end,
          R"({"time":"2024-03-20T14:03:07+08:00","tag":"tag","message":"text","module_path":"module",)"
          R"("file":"file","line":1,"level":"DEBUG","target":"target","thread":"thread","pid":2,"mdc":"extra",)" +
              end,
          R"({"log_id":"get log id error","time":"1970-01-01T08:00:01+08:00","tag":"get tag error",)"
          R"("message":"get message error","module_path":"get module name error","file":"get file error",)"
          R"("level":"FATAL","target":"get target error","thread":"get thread error","mdc":"get extra error",)" +
              end,
          testing::MatchesRegex(R"(\{"time":"2[0-9]{3}-[^"]*","message":"far future","level":"INFO",.*)")));
}

TEST(ClientLog, OnlyTheFirstInitOpensAndNoneReopens) {
  const support::TempDir dir;
  Log("too early");
  ASSERT_EQ(Init("one", dir / "first"), 0);
  // A second init succeeds without opening its folder, but its process name is used from then on:
  // "kept" lands in "first" under the name "two".
  ASSERT_EQ(Init("two", dir / "second"), 0);
  Log("kept");
  client_log_close();
  // After the close an init still answers 0, yet neither makes a folder nor lets later records
  // through.
  EXPECT_EQ(Init("three", dir / "third"), 0);
  Log("too late");
  client_log_close();

  EXPECT_THAT(support::ListFolder(dir.Path()), ElementsAre("first"));
  EXPECT_THAT(DecodeRecords(dir / "first"),
              ElementsAre(HasSubstr(R"("kept","level":"INFO","process_name":"two")")));
}

TEST(ClientLog, IsClosedAtExit) {
  const support::TempDir dir;
  const auto logAndExit = [&] {
    Init("app", dir.Path());
    Log("goodbye");
    // `std::exit` runs the exit handlers but not the destructors of locals, so the child closes
    // the log and leaves the folder for the parent to read.
    std::exit(0);
  };
  ASSERT_EXIT(logAndExit(), testing::ExitedWithCode(0), "");
  EXPECT_THAT(DecodeRecords(dir.Path()), ElementsAre(HasSubstr("goodbye")));
}

TEST(ClientLog, BusyWritersNeitherFailAnInitNorCostARecordItsProcessName) {
  const support::TempDir dir;
  ASSERT_EQ(Init("app", dir.Path()), 0);
  {
    // The inner scope joins the threads before the log is closed. Each init sets the process name
    // again while others are logging, and 4 x 500 = 2000 records must all carry it.
    std::vector<std::jthread> threads(4);
    for (std::jthread& thread : threads) {
      thread = std::jthread([&] {
        for (int round = 0; round < 500; ++round) {
          Log("busy");
          EXPECT_EQ(Init("app", dir.Path()), 0);
        }
      });
    }
  }
  client_log_close();
  EXPECT_THAT(DecodeRecords(dir.Path()),
              AllOf(testing::SizeIs(2000), testing::Each(HasSubstr(R"("process_name":"app")"))));
}

TEST(ClientLog, AnswersAWriterThatCannotBeStartedAndOpensOnALaterCall) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << "only root can limit another user's threads";
  const support::TempDir dir;
  // The child gives up root before it logs, so the folder has to belong to the user it becomes.
  ASSERT_EQ(chown(dir.Path().c_str(), kOtherUser, kOtherUser), 0);
  const auto withoutThreads = [&] {
    BecomeUser(kOtherUser);
    rlimit limit{};
    getrlimit(RLIMIT_NPROC, &limit);
    // The limit counts a user's threads and does not bind root, hence the change of user. Only the
    // soft value drops, so the child may raise it again without privileges.
    const rlimit none{.rlim_cur = 0, .rlim_max = limit.rlim_max};
    setrlimit(RLIMIT_NPROC, &none);
    // As a C caller: whatever left the call would end the process here.
    const auto init = [&]() noexcept { return Init("app", dir.Path()); };
    const int refused = init();
    setrlimit(RLIMIT_NPROC, &limit);
    const int opened = init();
    Log("opened later");
    client_log_close();
    // The exit code is how the child reports both results: -4 for the writer that could not start,
    // 0 for the later success.
    std::exit(refused == -4 && opened == 0 ? 0 : 1);
  };
  EXPECT_EXIT(withoutThreads(), testing::ExitedWithCode(0), "");
  EXPECT_THAT(DecodeRecords(dir.Path()), ElementsAre(HasSubstr("opened later")));
}

TEST(ClientLog, MakesTheFolderOfAPrefixAndRefusesAFolderThatCannotBeUsed) {
  const support::TempDir dir;
  support::WriteFile(dir / "file", "");
  // A regular file can serve neither as the folder nor as the folder part of a name.
  EXPECT_EQ(Init("x", dir / "file"), -3);
  EXPECT_EQ(Init("file/x", dir.Path()), -3);
  if (CanActAsOtherUser()) {
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "read-only").c_str(), 0500), 0);
    // Permission bits do not stop root, so the owner, who may only read and enter the folder,
    // makes this attempt.
    ASSERT_EQ(chown((dir / "read-only").c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_TRUE(RunAs(kOtherUser, [&] { return Init("x", dir / "read-only") == -3; }));
  }

  // The refusals above have not used up the one opening. The part of the name before the slash
  // becomes a folder, while the records show the whole name.
  ASSERT_EQ(Init("sub/x", dir.Path()), 0);
  Log("in sub");
  client_log_close();
  EXPECT_THAT(support::ListFolder(dir / "sub"), ElementsAre("x.mmap2", testing::StartsWith("x_")));
  EXPECT_THAT(DecodeRecords(dir / "sub"),
              ElementsAre(HasSubstr(R"("in sub","level":"INFO","process_name":"sub/x")")));
}

TEST(ClientLog, SaysARefusedFolderOnceHoweverOftenItIsNamed) {
  const support::TempDir dir;
  ASSERT_EQ(mkdir((dir / "open").c_str(), 0777), 0);
  // `mkdir` is subject to the umask; `chmod` sets the bits exactly.
  ASSERT_EQ(chmod((dir / "open").c_str(), 0777), 0);
  testing::internal::CaptureStderr();
  for (const char* name : {"a", "b", "a"}) EXPECT_EQ(Init(name, dir / "open"), -3);
  EXPECT_EQ(init_metric_path((dir / "open").c_str()), -4);
  // Three refusals by the log yield one line. The metrics add their own, so the two keep separate
  // account of what they have said.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "log folder " + (dir / "open").string() + " may be written by other users\n" + "metric folder " +
                (dir / "open").string() + " may be written by other users\n");
}

TEST(ClientLog, MakesARemovedFolderAgainAtTheNextWrite) {
  const support::TempDir dir;
  const auto written = [&] {
    const std::vector<std::string> names = support::ListFolder(dir / "logs");
    return std::ranges::any_of(names, [&](const std::string& name) {
      return name.ends_with(".xlog") && !support::ReadFile(dir / "logs" / name).empty();
    });
  };
  ASSERT_EQ(Init("app", dir / "logs"), 0);
  Log("before");
  client_log_flush();
  // "before" has to be on disk before the folder goes; otherwise it could turn up in the folder
  // made afterwards.
  ASSERT_TRUE(support::WaitFor(written));
  std::filesystem::remove_all(dir / "logs");
  Log("after");
  client_log_flush();
  ASSERT_TRUE(support::WaitFor(written));
  client_log_close();
  EXPECT_THAT(DecodeRecords(dir / "logs"), ElementsAre(HasSubstr("after")));
}

TEST(ClientLog, WritesNeitherIntoAnotherUsersFolderNorThroughLinksPlantedThere) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << "only root can act as another user";
  const support::TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const VictimFile cache(dir / "secret-1");
  const VictimFile day(dir / "secret-2");
  const auto plantLinks = [&](const std::filesystem::path& folder) {
    bool planted = symlink(cache.path.c_str(), (folder / "app.mmap2").c_str()) == 0;
    // Tomorrow's name is planted too, in case midnight passes during the test.
    for (const std::time_t when : {std::time(nullptr), std::time(nullptr) + 86400}) {
      const std::string name = FormatLocalTime(when, "app_%Y%m%d.xlog");
      planted = planted && symlink(day.path.c_str(), (folder / name).c_str()) == 0;
    }
    return planted;
  };

  struct Folder {
    const char* name;
    uid_t owner;
    mode_t mode;
    int result;
  };
  // The sticky folder comes last because its init succeeds, and after that a further init would
  // answer 0 for whatever folder. There the links themselves must be turned down, both for the
  // cache and for the day file.
  for (const Folder& folder : {Folder{"theirs", kOtherUser, 0755, -3}, Folder{"open to all", 0, 0777, -3},
                               Folder{"sticky", 0, 01777, 0}}) {
    const std::filesystem::path path = dir / folder.name;
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(chown(path.c_str(), folder.owner, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), folder.mode), 0);
    ASSERT_TRUE(RunAs(kOtherUser, [&] { return plantLinks(path); })) << folder.name;
    EXPECT_EQ(Init("app", path), folder.result) << folder.name;
  }
  Log("kept out");
  client_log_close();
  EXPECT_TRUE(cache.Untouched());
  EXPECT_TRUE(day.Untouched());
}

TEST(LocalTime, ShowsTheShortestExactFractionAndTheOffset) {
  // Here the zone lies west of UTC, so the epoch falls on the evening before. Fractions grow in
  // groups of three digits: 120 ms stays .120, and one extra nanosecond needs all nine.
  SetZone("<-0330>3:30");
  EXPECT_EQ(FormatRfc3339(0, 120ms), "1969-12-31T20:30:00.120-03:30");
  SetZone("UTC");
  EXPECT_EQ(FormatRfc3339(0, 1us), "1970-01-01T00:00:00.000001+00:00");
  EXPECT_EQ(FormatRfc3339(0, 1000001ns), "1970-01-01T00:00:00.001000001+00:00");
}

TEST(Utf8, RefusesOverlongCutSurrogateAndOutOfRangeSequences) {
  // The last text is U+10FFFF, the highest code point there is.
  for (const char* text : {"", "plain", "é€😀", "\xf4\x8f\xbf\xbf"}) EXPECT_TRUE(IsValidUtf8(text)) << text;
  // In order: a lone continuation byte, '/' in two bytes, a sequence cut short, a wrong second
  // byte, the surrogate U+D800, U+110000 just past the end, and a five-byte form.
  for (const char* text : {"\x80", "\xc0\xaf", "\xe2\x82", "\xe2\x28\xa1", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                           "\xf8\x88\x80\x80\x80"}) {
    EXPECT_FALSE(IsValidUtf8(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace ostrel
