/*
 * Drives the loggers from a call on a name such as kA down to the bytes on disk, and reads these
 * back as lines of a day file or as decoded records of the store. A name that was created keeps
 * its first destination in the process, so a test that creates kA counts on A being new there.
 * Store records are decoded after client_log_close; day file lines are read directly or, for a
 * lone debug line, after a wait. The later tests also use Repeats, DayFile, HalvoranLogger and
 * Throttle alone, passing in the time where it matters.
 */
#include <gmock/gmock.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "libs/halvoran-log/src/DayFile.h"
#include "libs/halvoran-log/src/HalvoranNativeLog.h"
#include "libs/halvoran-log/src/Logger.h"
#include "libs/halvoran-log/src/Repeats.h"
#include "libs/halvoran-log/src/Throttle.h"
#include "libs/log-store/src/Ostrel.h"
#include "libs/log-store/tests/BlockDecoder.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_LOG {
namespace {

using testing::AnyOf;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

constexpr Logger kA{"A"};
constexpr Logger kB{"B"};

class LoggerTest : public testing::Test {
 protected:
  std::vector<std::string> Lines(const char* folder = "") const {
    return support::SplitLines(support::ReadLogs(m_dir / folder));
  }

  // The framework makes a new fixture for each test, so no test finds the files of another.
  support::TempDir m_dir;
};

// Scope's default argument is evaluated at this call, so the lines carry the signature of Work and
// not that of Scope. The guard needs a name: it then lives until the return, and the exit line
// follows the entry line.
int Work(int value) {
  const auto scope = kA.Scope();
  return value;
}

TEST_F(LoggerTest, WritesLinesOfItsPatternIntoTheDaysFile) {
  // ElementsAre below lists each line of the file, so this one would show up there if it were
  // kept.
  kA.Info("dropped before creation");
  testing::internal::CaptureStdout();
  ASSERT_EQ(kA.Create(kFile, m_dir / "new/../folder", "sub/cam"), 0);
  // The folder is said in its canonical form, without "new/..", and "sub/cam" becomes a folder
  // "sub" with the prefix put on "cam" alone. The name said has no date, while the file on disk
  // has one.
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "fullName: " + (canonical(m_dir.Path()) / "folder/sub/halvoran-cam.log").string() + " , logName: A\n");

  // Goes one past each end of what is written under its own letter: level 1 leaves no line, 2 to 6
  // give D, I, W, E and C, and 7 is no severity and comes out as I. The argument "{}" has to
  // arrive as it is, not be taken for a format again.
  for (int level = 1; level <= 7; ++level) kA.Write(level, "{} {} {}", level, true, "{}");
  kB.Error("dropped: never created");
  Work(1);

  EXPECT_THAT(support::ListFolder(m_dir / "folder/sub"),
              ElementsAre(MatchesRegex("halvoran-cam_[0-9]{4}-[0-9]{2}-[0-9]{2}\\.log")));
  EXPECT_THAT(
      Lines("folder/sub"),
      ElementsAre(MatchesRegex(R"([0-9:]{8}\.[0-9]{3} - [0-9]+ - D - \[A\]: 2 true \{\})"),
                  EndsWith("I - [A]: 3 true {}"), EndsWith("W - [A]: 4 true {}"),
                  EndsWith("E - [A]: 5 true {}"), EndsWith("C - [A]: 6 true {}"),
                  EndsWith("I - [A]: 7 true {}"), MatchesRegex(R"(.*I - \[A\]: entry int .*Work\(int\))"),
                  MatchesRegex(R"(.*I - \[A\]: exit int .*Work\(int\), cost : [0-9]+)")));
}

TEST_F(LoggerTest, TextFromOutsideNeitherEndsALineNorHidesWhatItIs) {
  ASSERT_EQ(kA.Create(kFile, m_dir.Path()), 0);
  // Holds a line break with a forged line after it, a carriage return, an escape sequence, a byte
  // that is not UTF-8 and at last a valid two-byte letter. All but the letter come out as \x and
  // two hex digits, so the text stays on one line.
  kA.Info("title {}", "Notes\n12:00:00.000 - 1 - I - [A]: forged\r\x1b[2J\xff\xc3\xa9");
  kA.Info("plain {}", "caf\xc3\xa9 \xe2\x9c\x93");
  // A backslash that was in the text is doubled, so a reader can tell a written "\x0A" from an
  // escaped line break.
  kA.Info("looks escaped {}", R"(Notes\x0A12:00)");
  EXPECT_THAT(Lines(),
              ElementsAre(EndsWith(R"([A]: title Notes\x0A12:00:00.000 - 1 - I - [A]: forged\x0D\x1B[2J\xFF)"
                                   "\xc3\xa9"),
                          EndsWith("[A]: plain caf\xc3\xa9 \xe2\x9c\x93"),
                          EndsWith(R"([A]: looks escaped Notes\\x0A12:00)")));
}

TEST_F(LoggerTest, ADebugLineArrivesWithThePeriodicFlush) {
  ASSERT_EQ(kA.Create(kFile, m_dir.Path()), 0);
  kA.Debug("buffered");
  // Nothing at info or above follows that could bring the line out, so the test polls until the
  // periodic flush has done it.
  EXPECT_TRUE(support::WaitFor([&] { return Lines().size() == 1; }));
}

TEST_F(LoggerTest, AFailedCreationCanBeRepeatedAndASuccessfulOneStands) {
  // A regular file in the place of a folder: "file/below" can then be neither opened nor made.
  support::WriteFile(m_dir / "file", "");
  EXPECT_EQ(Logger("").Create(kFile, m_dir.Path()), -1);
  for (const int type : {kFile, kStore}) {
    EXPECT_EQ(kA.Create(type, ""), -1);
    EXPECT_EQ(kA.Create(type, m_dir / "file/below"), -1);
  }
  // 300 letters are more than the 255 bytes that common file systems allow for a name, so here the
  // folder is fine and opening the file fails.
  EXPECT_EQ(kA.Create(kFile, m_dir.Path(), std::string(300, 'n')), -1) << "the file cannot be opened";

  // Succeeds although the same name failed several times above, so a failure must leave nothing
  // behind under that name.
  EXPECT_EQ(kA.Create(kFile, m_dir / "first"), 0);
  EXPECT_EQ(kA.Create(kFile, m_dir / "second"), 0);
  // Asking for the other type does not move an existing logger either: the result is 0, and the
  // line still goes to "first".
  EXPECT_EQ(kA.Create(kStore, m_dir / "store"), 0);
  kA.Info("line");
  // Closing comes before the decoding, so that a record wrongly sent to the store would be on disk
  // to be found.
  client_log_close();
  EXPECT_THAT(Lines("first"), ElementsAre(EndsWith("line")));
  EXPECT_THAT(support::ListFolder(m_dir / "second"), IsEmpty());
  EXPECT_THAT(ostrel::DecodeRecords(m_dir / "store"), IsEmpty());
}

TEST_F(LoggerTest, OnlyTheFirstFolderOfEachKindIsCleaned) {
  for (const char* file :
       {"a/halvoran-x_2020-01-01.log", "b/halvoran-x_2020-01-01.log", "b/halvoran-x_20200101.xlog"}) {
    support::WriteFile(m_dir / file, "");
  }
  kA.Create(kFile, m_dir / "a");
  kB.Create(kFile, m_dir / "b");
  // Type 7 cleans like the store and takes the .xlog file from "b". The .log file beside it stays,
  // because the one cleaning of day files was spent on "a".
  Logger("C").Create(7, m_dir / "b");
  EXPECT_FALSE(exists(m_dir / "a/halvoran-x_2020-01-01.log"));
  EXPECT_TRUE(exists(m_dir / "b/halvoran-x_2020-01-01.log"));
  EXPECT_FALSE(exists(m_dir / "b/halvoran-x_20200101.xlog"));
}

TEST_F(LoggerTest, ALinkOfAnotherUserLeadsNeitherTheLogsNorTheirRemovalIntoTheUsersFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  const std::filesystem::path own = m_dir / "private", mine = m_dir / "mine";
  const std::vector<std::string> old = {"halvoran-x_2020-01-01.log", "halvoran-x_20200101.xlog"};
  for (const std::filesystem::path& folder : {own, mine}) {
    for (const std::string& name : old) support::WriteFile(folder / name, "");
  }
  create_directory_symlink(own, m_dir / "theirs");
  // lchown changes the owner of the link itself and not of the folder it leads to, so the target
  // is still the user's own and only the way to it is not.
  ASSERT_EQ(lchown((m_dir / "theirs").c_str(), 65534, 65534), 0);

  testing::internal::CaptureStdout();
  EXPECT_EQ(kA.Create(kFile, m_dir / "theirs"), -1);
  EXPECT_EQ(kA.Create(kStore, m_dir / "theirs"), -1);
  // Here the link is in the middle of the path and not at its end, and must be refused just the
  // same.
  EXPECT_EQ(kA.Create(kFile, m_dir / "theirs" / "logs"), -1);
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              HasSubstr("log folder " + (m_dir / "theirs").string() + " belongs to another user\n"));
  // Both old files are still there and nothing was added, so the refused creations neither cleaned
  // nor wrote through the link.
  EXPECT_THAT(support::ListFolder(own), ElementsAre(old[0], old[1]));

  // The first folder of each kind that is the user's own is the one cleaned.
  ASSERT_EQ(kA.Create(kFile, mine), 0);
  ASSERT_EQ(kB.Create(kStore, mine), 0);
  // No logger here uses the file name "x", so a name with that start could only be one of the old
  // files. Both are gone, which also shows that the refusals above did not use up the cleaning of
  // either kind.
  EXPECT_THAT(support::ListFolder(mine), Each(testing::Not(testing::StartsWith("halvoran-x_"))));
}

TEST_F(LoggerTest, SaysARefusedFolderOnceHoweverManyLoggersItRefuses) {
  const std::filesystem::path open = m_dir / "open", other = m_dir / "other";
  for (const std::filesystem::path& folder : {open, other}) {
    create_directory(folder);
    // Set after the folder is made, because the umask would take the write permission of others
    // from a mode given at creation.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  }
  testing::internal::CaptureStdout();
  // Three loggers, two types and two spellings make twelve refusals of one folder. The spelling
  // with a "/" at its end is brought to the same name before the store is asked, so one line is
  // said for all twelve.
  for (const Logger& logger : {kA, kB, Logger("C")}) {
    for (const int type : {kFile, kStore}) {
      EXPECT_EQ(logger.Create(type, open), -1);
      EXPECT_EQ(logger.Create(type, open.string() + "/", "x"), -1);
    }
  }
  EXPECT_EQ(kA.Create(kFile, other), -1);
  std::vector<std::string> said = support::SplitLines(testing::internal::GetCapturedStdout());
  // Other messages may be in the captured output too; only those about folders are counted.
  std::erase_if(said, [](const std::string& line) { return !line.starts_with("log folder "); });
  EXPECT_THAT(said, ElementsAre("log folder " + open.string() + " may be written by other users",
                                "log folder " + other.string() + " may be written by other users"));
}

TEST_F(LoggerTest, BringsAFileThatAnEarlierVersionOpenedToOthersToTheUserAlone) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Local time, as the log files are named by the local day; in UTC the names could miss the files
  // that the loggers open.
  localtime_r(&now, &local);
  char day[16], compact[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  std::strftime(compact, sizeof compact, "%Y%m%d", &local);
  // The three files that the two loggers below use for the name "x": the day file of kA, then the
  // store's mapped file and its dated file.
  const std::vector<std::string> files = {fmt::format("halvoran-x_{}.log", day), "halvoran-x.mmap2",
                                          fmt::format("halvoran-x_{}.xlog", compact)};
  for (const std::string& name : files) {
    support::WriteFile(m_dir / name, "");
    ASSERT_EQ(chmod((m_dir / name).c_str(), 0644), 0);
  }
  ASSERT_EQ(kA.Create(kFile, m_dir.Path(), "x"), 0);
  ASSERT_EQ(kB.Create(kStore, m_dir.Path(), "x"), 0);
  kA.Info("line");
  kB.Info("record");
  client_log_close();
  for (const std::string& name : files) {
    struct stat status {};
    ASSERT_EQ(stat((m_dir / name).c_str(), &status), 0) << name;
    // The mask drops the file type and keeps the permission bits, so 0600 means that group and
    // others have lost the read permission of 0644.
    EXPECT_EQ(status.st_mode & 07777, 0600u) << name;
  }
}

TEST_F(LoggerTest, RemoteLinesBecomeRecordsOfTheFirstSeries) {
  ASSERT_EQ(kA.Create(kStore, m_dir / "first", "x"), 0);
  kA.Warning("from {}", "A");
  // The store is already running for "first", so the records of kB land there too and "second"
  // gets none of them.
  ASSERT_EQ(kB.Create(kStore, m_dir / "second"), 0);
  // The store records a level that is no severity as DEBUG, where a day file gives such a line the
  // letter I.
  kB.Write(9, "from B");
  client_log_close();

  EXPECT_THAT(support::ListFolder(m_dir / "first"),
              ElementsAre("halvoran-x.mmap2", testing::StartsWith("halvoran-x_")));
  // "module_path" is the logger's name and "file" its process name: kA was created with "x", while
  // kB gave no file name and gets the default one.
  EXPECT_THAT(
      ostrel::DecodeRecords(m_dir / "first"),
      ElementsAre(
          MatchesRegex(R"(\{"log_id":"PCSDK","time":"[^"]+","tag":"","message":"from A","module_path":"A",)"
                       R"("file":"halvoran-x","level":"WARN","thread":"0x[0-9a-f]+","pid":0,)"
                       R"("process_name":"halvoran-x","client_os":"macos"\})"),
          HasSubstr(R"("module_path":"B","file":"halvoran-PCSDK","level":"DEBUG")")));
}

TEST_F(LoggerTest, ThreadsWriteWholeLinesWhileLoggersAreCreated) {
  ASSERT_EQ(kA.Create(kFile, m_dir / "lines"), 0);
  {
    // The threads are joined when this vector goes out of scope, so the file is read only after
    // the last line was written.
    std::vector<std::jthread> threads(4);
    for (std::jthread& thread : threads) {
      thread = std::jthread([] {
        for (int line = 0; line < 250; ++line) kA.Info("one line, number {}", line);
      });
    }
    // Logger keeps just a view of its name. The temporary string lives until the end of the
    // statement, which is long enough for Create to copy it.
    for (int index = 0; index < 20; ++index) Logger(std::to_string(index)).Create(kFile, m_dir / "others");
  }
  // Four threads with 250 lines each make 1000. A number comes at most once from each thread, so
  // no run of equal lines gets near the ten after which repeats are held back.
  EXPECT_THAT(Lines("lines"), AllOf(testing::SizeIs(1000),
                                    testing::Each(MatchesRegex(".*\\[A\\]: one line, number [0-9]+"))));
}

TEST_F(LoggerTest, ATerminationSignalFlushesAndOnlyTheNextOneEnds) {
  // The first SIGTERM has to return here, or the second raise would not be reached. The debug line
  // before it is in the file only because that signal flushed it.
  const auto signalTwice = [this] {
    kA.Create(kFile, m_dir.Path());
    kA.Debug("before the first");
    raise(SIGTERM);
    kA.Debug("never flushed");
    raise(SIGTERM);
  };
  // Runs in a child process, whose file is read afterwards. KilledBySignal asks for an end by the
  // signal itself and not by an exit code, and the anchors ask that the message is printed once
  // for the two signals.
  EXPECT_EXIT(signalTwice(), testing::KilledBySignal(SIGTERM),
              "^\n\nexitWithDefaultSignalHandler:211. Exiting due to signal , 15   \n\n$");
  EXPECT_THAT(Lines(), testing::Contains(EndsWith("before the first")));
}

TEST_F(LoggerTest, AGuardKeepsTextsThatWereTemporaries) {
  ASSERT_EQ(kA.Create(kFile, m_dir.Path()), 0);
  {
    // Both temporaries are gone at the end of this line, while the guard still needs the texts for
    // its exit line. With 40 letters the text is too long for the usual in-place buffer of a
    // string, so its memory is freed and can be used again.
    const ScopedFuncLogger guard(std::string("A"), std::string(40, 'f'));
    const std::string reuse(40, 'x');  // may take the memory that the temporaries had
  }
  kA.Info("flush");
  EXPECT_THAT(Lines(), ElementsAre(EndsWith("entry " + std::string(40, 'f')),
                                   MatchesRegex(".*exit f{40}, cost : [0-9]+"), EndsWith("flush")));
}

TEST_F(LoggerTest, ALostFolderIsMadeAgainAtTheNextLine) {
  ASSERT_EQ(kA.Create(kFile, m_dir / "logs"), 0);
  kA.Info("before");
  remove_all(m_dir / "logs");
  int line = 0;
  // The line that notices the loss may itself be lost, so lines are written until one arrives.
  // They are numbered so that they do not count as repeats, which would be held back.
  ASSERT_TRUE(support::WaitFor([&] {
    kA.Info("after {}", ++line);
    return exists(m_dir / "logs") && !Lines("logs").empty();
  }));
  // Shows that the periodic flush reaches the new file as well, not only the lines that bring
  // themselves out.
  kA.Debug("later");
  EXPECT_TRUE(support::WaitFor([&] { return Lines("logs").back().ends_with("later"); }));
  EXPECT_THAT(Lines("logs"), Each(AnyOf(MatchesRegex(".*after [0-9]+"), EndsWith("later"))));
}

TEST_F(LoggerTest, ALoggerMayHaveALayoutAndALevelOfItsOwn) {
  HalvoranLogger logger;
  // The spdlog layout gives level, name and text, so "warning|P|4" is the one line of P: debug and
  // info are below its level.
  ASSERT_EQ(logger.createLogger(m_dir.Path(), "x", "P", "%l|%n|%v", "WARNING"), 0);
  // An empty layout means the usual one and an unknown level means info, so Q drops its debug line
  // and keeps the other two. It shares the file of P, yet each keeps its own layout.
  ASSERT_EQ(logger.createLogger(m_dir.Path(), "x", "Q", "", "nonsense"), 0);
  for (const char* name : {"P", "Q"}) {
    for (const int level : {kDebug, kInfo, kWarning}) logger.WriteLog(name, level, fmt::format("{}", level));
  }
  EXPECT_EQ(HalvoranLogger::getLogger("P")->name(), "P");
  EXPECT_EQ(HalvoranLogger::getLogger("unknown"), nullptr) << "no PCSDK logger either";
  EXPECT_THAT(Lines(), ElementsAre("warning|P|4", EndsWith("I - [Q]: 3"), EndsWith("W - [Q]: 4")));
}

TEST_F(LoggerTest, ALineThatRepeatsIsWrittenAFewTimesAndThenCounted) {
  ASSERT_EQ(kA.Create(kFile, m_dir.Path()), 0);
  for (int line = 0; line < 1000; ++line) kA.Info("again");
  kA.Info("different");
  std::vector<std::string> expected(Repeats::kWrittenInARow, "again");
  // Ten of the 1000 lines are written and 990 held back. The count is said just before
  // "different", the line that ends the run.
  expected.push_back(fmt::format("the line before repeated {} more times", 1000 - Repeats::kWrittenInARow));
  expected.push_back("different");
  std::vector<std::string> lines = Lines();
  // Cuts the time and thread, which change from run to run; 9 is the length of "I - [A]: ". The
  // line with the count has the same start, so it is cut in the same way.
  for (std::string& line : lines) line.erase(0, line.find("I - [A]: ") + 9);
  EXPECT_EQ(lines, expected);
}

TEST(Repeats, AdmitsTheFirstOfARunAndThenOneInFiveSecondsWithTheCountHeldBack) {
  Repeats repeats;
  // Starts at a value that no step expects, so a call that left it untouched would be noticed.
  uint64_t held = 99;
  for (uint64_t line = 0; line < Repeats::kWrittenInARow; ++line) EXPECT_TRUE(repeats.Admit("a", 0, held));
  const struct {
    const char* text;
    int64_t nowMs;
    bool admitted;
    uint64_t held;
  } kLines[] = {
      {"a", 3, false, 0},    {"a", 4, false, 0},   {"a", 5002, false, 0}, {"a", 5003, true, 3},
      {"a", 5004, false, 0}, {"b", 5005, true, 1}, {"b", 5006, true, 0},  {"a", 5007, true, 0},
  };
  for (const auto& [text, nowMs, admitted, heldBefore] : kLines) {
    EXPECT_EQ(repeats.Admit(text, nowMs, held), admitted) << text << " at " << nowMs;
    EXPECT_EQ(held, heldBefore) << text << " at " << nowMs;
  }
}

TEST_F(LoggerTest, ADayFileTakesWholeLinesUpToItsLimitAndSaysSoOnce) {
  const DayFile::Clock::time_point noon = DayFile::Clock::from_time_t(1710936000);
  const std::string file = (m_dir / "halvoran-day.log").string();
  DayFile day(m_dir.Path(), file, noon, 100);
  const std::string line = std::string(29, 'x') + "\n";
  // A line has 30 bytes, so the first round of three fills 90 of the 100 and a fourth line would
  // make 120. The six lines of the later rounds are left out whole, and the notice comes once
  // although two rounds meet the limit.
  for (int count = 0; count < 3; ++count) {
    for (int held = 0; held < 3; ++held) day.Append(line, noon);
    day.Flush();
  }
  // Falls on the next day, so it goes into a second file although the first one is full.
  day.Append("next day\n", noon + std::chrono::hours(24));
  day.Flush();

  const std::vector<std::string> files = support::ListFolder(m_dir.Path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_THAT(support::SplitLines(support::ReadFile(m_dir / files[0])),
              ElementsAre(line.substr(0, 29), line.substr(0, 29), line.substr(0, 29),
                          MatchesRegex("log file .*halvoran-day_.*\\.log has reached its limit of 100 bytes "
                                       "for the day: later lines of the day are left out")));
  EXPECT_EQ(support::ReadFile(m_dir / files[1]), "next day\n");
}

TEST(HalvoranLogger, TellsALevelByItsName) {
  using enum spdlog::level::level_enum;
  // Case does not matter, but the name must be a full one: "warn" is not taken for "warning" and
  // gives info, as do an empty and an unknown name.
  const std::pair<const char*, spdlog::level::level_enum> kCases[] = {
      {"trace", trace},       {"DEBUG", debug}, {"Info", info}, {"warning", warn}, {"error", err},
      {"critical", critical}, {"off", off},     {"warn", info}, {"", info},        {"fatal", info}};
  for (const auto& [name, level] : kCases) EXPECT_EQ(HalvoranLogger::getMsgLevel(name), level) << name;
}

TEST(Throttle, AdmitsOneLineInFiveSeconds) {
  Throttle throttle;
  EXPECT_TRUE(throttle.Admit(100));
  // The line at 100 set the next time to 5100, so 5099 is still too early and 5100 itself is
  // admitted.
  EXPECT_FALSE(throttle.Admit(5099));
  EXPECT_TRUE(throttle.Admit(5100));
}

TEST(Throttle, TellsHowManyItHeldBackSinceTheLastLine) {
  Throttle throttle;
  // Not zero, so the check below shows that the first admitted line sets the count and does not
  // just leave it.
  uint64_t leftOut = 7;
  EXPECT_TRUE(throttle.AdmitCounting(leftOut, 100));
  EXPECT_EQ(leftOut, 0u);
  // Makes five calls, at 101, 1101, 2101, 3101 and 4101, all before 5100. Each is refused and
  // counted, and the next admitted line hands out the five.
  for (int64_t ms = 101; ms < 5100; ms += 1000) EXPECT_FALSE(throttle.AdmitCounting(leftOut, ms));
  EXPECT_TRUE(throttle.AdmitCounting(leftOut, 5100));
  EXPECT_EQ(leftOut, 5u);
}

}  // namespace
}  // namespace HALVORAN_LOG
