/*
 * Runs `Appender` and `DayFile` against real files in a fresh temporary folder and reads the
 * outcome back with the block decoder, which throws on malformed blocks. Records normally travel
 * from `appender_write` through the cache `app.mmap2` into a day file named `app_YYYYMMDD.xlog`,
 * so a test that looks at the day file before `Close` has to wait for it. Crashes are played by
 * child processes that kill themselves, and a busy file by holding its lock. The `DayFile` tests
 * hand in wall time and tick count themselves and need no waiting.
 */
#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <random>

#include "libs/log-store/src/client-log/Appender.h"
#include "libs/log-store/tests/BlockDecoder.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace ostrel {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

constexpr uint64_t kNoLimit = UINT64_MAX;
constexpr std::time_t kNoon = 1710936000;  // 2024-03-20 12:00 UTC

/// A text that hardly compresses.
std::string Noise(size_t size, unsigned seed) {
  // The engine turns a seed of 0 into 1, so without the addition seeds 0 and 1 would give the same
  // text.
  std::minstd_rand random(seed + 1);
  std::string text(size, ' ');
  // The letters run from '!' (33) to 'z' (33 + 89 = 122). There is no line break among them, so
  // one text stays one line.
  for (char& letter : text) letter = static_cast<char>('!' + random() % 90);
  return text;
}

/// Another process that holds the lock of `file` while this lives: anybody who can open the file can.
class LockHolder {
 public:
  explicit LockHolder(const std::string& file) {
    int locked[2];
    if (pipe(locked) != 0) return;
    m_holder = fork();
    if (m_holder == 0) {
      const int opened = open(file.c_str(), O_RDONLY);
      // The byte goes out only once the lock is taken, so a parent that has read it knows the file
      // is locked. The child then sleeps with the file open, because the lock lasts only as long
      // as that.
      if (opened >= 0 && flock(opened, LOCK_EX) == 0 && write(locked[1], "!", 1) == 1) pause();
      _exit(1);
    }
    char mark = 0;
    m_holds = m_holder > 0 && read(locked[0], &mark, 1) == 1;
    close(locked[0]);
    close(locked[1]);
  }
  ~LockHolder() {
    if (m_holder <= 0) return;
    kill(m_holder, SIGKILL);
    // The lock ends with the child, so waiting for its end lets the code after the holder's scope
    // find the file free.
    waitpid(m_holder, nullptr, 0);
  }
  // A copy would kill and reap the same process a second time.
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool Holds() const { return m_holds; }

 private:
  pid_t m_holder = -1;
  bool m_holds = false;
};

class AppenderTest : public testing::Test {
 protected:
  // Day file names and the offsets in notes follow the local zone. With UTC, `kNoon` falls on 20
  // March and the offset reads `+0000` on every machine.
  AppenderTest() {
    setenv("TZ", "UTC", 1);
    tzset();
  }

  // Expects `kOpen` even where another writer has the cache or the day file is locked; neither
  // counts as a failure to open.
  void Open(Appender& appender) {
    EXPECT_EQ(appender.appender_open(m_dir.Path(), "app", kNoLimit), Appender::OpenResult::kOpen);
  }

  support::TempDir m_dir;
};

// The flush yields block 1, the long records block 2, and `Close` block 3, which holds just an
// empty line. Records written before opening or after closing leave no trace, and the first long
// record is cut after 16254 characters.
TEST_F(AppenderTest, WritesNumberedBlocksOnRequestWhenAThirdFullAndOnClose) {
  Appender appender;
  appender.appender_write("before opening");
  Open(appender);
  // '.' sorts before '_', so the last name is the day file only once both files exist. That is why
  // the wait below checks the number of names first.
  const auto fileSize = [this] {
    return support::ReadFile(m_dir / support::ListFolder(m_dir.Path()).back()).size();
  };

  appender.appender_write("first\n");
  appender.Flush();
  ASSERT_TRUE(
      support::WaitFor([&] { return support::ListFolder(m_dir.Path()).size() == 2 && fileSize() > 0; }));
  const std::string longText = Noise(20000, 0);
  // One of 90 letters carries about 6.5 bits, so four records of 16254 letters compress to some
  // 52800 bytes, just above a third of the 153600-byte cache (51200). Three would stay below it,
  // and nothing here asks for a flush.
  for (unsigned line = 0; line < 4; ++line) appender.appender_write(Noise(20000, line));
  ASSERT_TRUE(support::WaitFor([&] { return fileSize() > 51200; }));
  appender.Close();
  appender.appender_write("after closing");

  EXPECT_THAT(support::ListFolder(m_dir.Path()),
              ElementsAre("app.mmap2", MatchesRegex("app_[0-9]{8}\\.xlog")));
  EXPECT_THAT(
      DecodeFolder(m_dir.Path()),
      ElementsAre(FieldsAre(9, 1, "first\n"), FieldsAre(9, 2, StartsWith(longText.substr(0, 16254) + "\n")),
                  FieldsAre(9, 3, "\n")));
  // A closed cache keeps its full size but holds only zeros, which leaves the next opener nothing
  // to recover.
  EXPECT_EQ(support::ReadFile(m_dir / "app.mmap2"), std::string(153600, '\0'));
}

TEST_F(AppenderTest, TheNextProcessRecoversTheBlockOfAKilledOne) {
  const auto logAndDie = [this] {
    Appender appender;
    Open(appender);
    appender.appender_write("last words");
    raise(SIGKILL);
  };
  ASSERT_EXIT(logAndDie(), testing::KilledBySignal(SIGKILL), "");
  // The record exists only in the cache file, which outlives the process and which the decoder
  // passes over.
  ASSERT_THAT(DecodeFolder(m_dir.Path()), IsEmpty());

  Appender appender;
  Open(appender);
  appender.appender_write("new run");
  appender.Close();

  // The recovered block stands between two plain notes and keeps its number 1; the new run counts
  // from 1 again. The second line break after "new run" is the empty line that closing adds.
  EXPECT_THAT(
      DecodeFolder(m_dir.Path()),
      ElementsAre(
          FieldsAre(8, 0, "~~~~~ begin of mmap ~~~~~\n"), FieldsAre(9, 1, "last words\n"),
          FieldsAre(8, 0, MatchesRegex(R"(~~~~~ end of mmap ~~~~~\[[0-9]+,[0-9]+\]\[.* \+0000 .*\].)")),
          FieldsAre(9, 1, "new run\n\n")));
}

TEST_F(AppenderTest, AWriterLeftWithoutTheLockKeepsTheRecordsInTheCacheAndIsNotHeld) {
  Appender first;
  Open(first);
  first.appender_write("first");
  first.Close();
  const std::string day = m_dir / support::ListFolder(m_dir.Path()).back();

  {
    // From here until the end of the scope the day file cannot be locked by anybody else, so
    // `Close` has to return without having written the record.
    const LockHolder holder(day);
    ASSERT_TRUE(holder.Holds());
    Appender held;
    Open(held);
    held.appender_write("kept in the cache");
    held.Close();
  }
  EXPECT_THAT(DecodeFolder(m_dir.Path()), ElementsAre(FieldsAre(9, 1, "first\n\n")));

  // Opening and closing once more, now with the lock free, is enough to bring the kept record into
  // the day file.
  Appender next;
  Open(next);
  next.Close();
  EXPECT_THAT(DecodeRecords(m_dir.Path()), testing::Contains(testing::HasSubstr("kept in the cache")));
}

TEST_F(AppenderTest, ARunThatStartsWhileTheFileIsLockedKeepsACrashedRunsRecordsForALaterOne) {
  Appender first;
  Open(first);
  first.Close();
  const std::string day = m_dir / support::ListFolder(m_dir.Path()).back();
  constexpr int kRecords = 1000;
  const auto logAndDie = [this] {
    Appender appender;
    Open(appender);
    for (int record = 0; record < kRecords; ++record)
      appender.appender_write(fmt::format("crashed {}", record));
    raise(SIGKILL);
  };
  ASSERT_EXIT(logAndDie(), testing::KilledBySignal(SIGKILL), "");
  {
    // The run in the middle finds the crashed run's cache but cannot move it to the day file. It
    // must neither overwrite it nor drop it.
    const LockHolder holder(day);
    ASSERT_TRUE(holder.Holds());
    Appender held;
    Open(held);
    held.appender_write("while the file is locked");
    held.Close();
  }

  Appender next;
  Open(next);
  next.Close();
  const std::vector<std::string> records = DecodeRecords(m_dir.Path());
  // An exact count catches both lost records and a cache that is recovered twice.
  EXPECT_EQ(
      std::ranges::count_if(records, [](const std::string& line) { return line.starts_with("crashed "); }),
      kRecords);
}

TEST_F(AppenderTest, DiscardsACacheThatCannotBeOne) {
  // Lays the header out as `DecodeFile` reads it: magic, the number 1 in two bytes, two hours,
  // four bytes of length. The rest is filled with 'x' up to `size`.
  const auto cache = [](char magic, char hour, std::string_view length, size_t size) {
    std::string bytes = std::string{magic, 1, 0, hour, hour} + std::string(length);
    bytes.resize(size, 'x');
    return bytes;
  };
  using namespace std::string_view_literals;
  // One defect each: a magic that is neither 8 nor 9, hour 24, a huge length, a length one too
  // long, and a file too short for its length. The fourth is 0x257b8 = 153528, which with the 73
  // bytes before the payload makes 153601, one more than the file has.
  for (const std::string& bytes :
       {cache(5, 0, "\x10\0\0\0"sv, 153600), cache(9, 24, "\x10\0\0\0"sv, 153600),
        cache(9, 0, "\xff\xff\xff\xff"sv, 153600), cache(9, 0, "\xb8\x57\x02\0"sv, 153600),
        cache(9, 0, "\0\x10\0\0"sv, 100)}) {
    const support::TempDir dir;
    support::WriteFile(dir / "app.mmap2", bytes);
    Appender appender;
    appender.appender_open(dir.Path(), "app", kNoLimit);
    appender.Close();
    EXPECT_THAT(DecodeFolder(dir.Path()), ElementsAre(FieldsAre(9, 1, "\n")));
  }
}

TEST_F(AppenderTest, ASecondWriterLeavesTheCacheAloneAndTheirBlocksStayWhole) {
  Appender first;
  Open(first);
  first.appender_write("cached");
  const std::string cache = support::ReadFile(m_dir / "app.mmap2");
  Appender second;  // file locks tell two openers apart as they do two processes
  Open(second);
  second.appender_write("on the heap");
  // Unchanged bytes show that the second writer's record went somewhere other than the cache,
  // which belongs to the first.
  EXPECT_EQ(support::ReadFile(m_dir / "app.mmap2"), cache);

  const auto writeMany = [](Appender& appender) {
    for (unsigned line = 0; line < 300; ++line) {
      appender.appender_write(Noise(200, line));
      appender.Flush();
    }
    appender.Close();
  };
  std::thread other(writeMany, std::ref(second));
  writeMany(first);
  other.join();
  // Two records from before the threads and 2 x 300 from them. Blocks written into each other
  // would make the decoder throw or lose lines.
  EXPECT_EQ(DecodeRecords(m_dir.Path()).size(), 602);
}

TEST_F(AppenderTest, ReplacesRecordsByAWarningWhileTheWriterCannotKeepUp) {
  Appender appender;
  Open(appender);
  appender.appender_write("first");
  appender.Flush();
  ASSERT_TRUE(support::WaitFor([&] { return support::ListFolder(m_dir.Path()).size() == 2; }));
  {
    const platform::UniqueFd file(open((m_dir / support::ListFolder(m_dir.Path()).back()).c_str(), O_RDONLY));
    // A `flock` lock belongs to the open file description, so this one shuts the appender out
    // although both are in the same process.
    ASSERT_EQ(flock(file.Get(), LOCK_EX), 0);
    // These 640000 letters need about 519000 bytes even when compressed, far more than the 153600
    // of the cache, and none can leave while the lock is held.
    for (unsigned line = 0; line < 40; ++line) appender.appender_write(Noise(16000, line));
  }
  appender.Close();
  // Four fifths of 153600 is 122880, so a length between that and the full size begins with 1.
  EXPECT_THAT(
      DecodeRecords(m_dir.Path()),
      testing::Contains(StartsWith("[F][ sg_buffer_async.Length() >= BUFFER_BLOCK_LENTH*4/5, len: 1")));
}

TEST_F(AppenderTest, DayFileFollowsTheDateButNotAClockThatWasSetBack) {
  constexpr std::time_t kDay = 86400;
  DayFile file(m_dir / "app", kNoLimit);
  // "b" opens the next day's file. "c" carries the earlier date again but stays in that file, and
  // the remembered time remains that of "b". For "d" the clock has moved 302 seconds while the
  // ticks moved 1000 ms, so a note about the jump precedes it.
  file.Append(NoteBlock("a"), {kNoon, 0});
  file.Append(NoteBlock("b"), {kNoon + kDay, kDay * 1000});
  file.Append(NoteBlock("c"), {kNoon, kDay * 1000});
  file.Append(NoteBlock("d"), {kNoon + kDay + 302, kDay * 1000 + 1000});

  const std::string jump =
      "[F][ last log file:" + (m_dir / "app_20240321.xlog").string() +
      " from 2024-03-21 +0000 12:00:00 to 2024-03-21 +0000 12:05:02, time_diff:302, tick_diff:1000\n";
  EXPECT_THAT(DecodeFile(m_dir / "app_20240320.xlog"), ElementsAre(FieldsAre(8, 0, "a")));
  EXPECT_THAT(
      DecodeFile(m_dir / "app_20240321.xlog"),
      ElementsAre(FieldsAre(8, 0, "b"), FieldsAre(8, 0, "c"), FieldsAre(8, 0, jump), FieldsAre(8, 0, "d")));
}

TEST_F(AppenderTest, DayFileNotesItsLimitOnce) {
  // A block with one letter takes 73 + 1 + 1 = 75 bytes. "b" still goes in, as 75 is not beyond
  // the limit of 75; at "c" the file has 150, so the note is written instead, and "d" adds
  // nothing.
  DayFile file(m_dir / "app", 75);
  for (const char* text : {"a", "b", "c", "d"}) file.Append(NoteBlock(text), {kNoon, 0});
  EXPECT_THAT(DecodeFolder(m_dir.Path()), ElementsAre(FieldsAre(8, 0, "a"), FieldsAre(8, 0, "b"),
                                                      FieldsAre(8, 0, "\nwrite file meet max size: 150\n")));
}

TEST_F(AppenderTest, DayFileCutsBackAFailedWrite) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered, so it can be raised again below. "a" takes 75 bytes, while the
  // second block needs 1074 and would pass 500.
  const rlimit small{.rlim_cur = 500, .rlim_max = limit.rlim_max};
  // The default action of this signal ends the process; ignored, it lets the write fail with
  // `EFBIG`, the 27 in the note.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  DayFile file(m_dir / "app", kNoLimit);
  file.Append(NoteBlock("a"), {kNoon, 0});
  file.Append(NoteBlock(std::string(1000, 'b')), {kNoon, 0});
  setrlimit(RLIMIT_FSIZE, &limit);

  // Had the part of the long block that still fitted been left in place, the decoder would throw
  // before it reached the note.
  EXPECT_THAT(DecodeFolder(m_dir.Path()),
              ElementsAre(FieldsAre(8, 0, "a"), FieldsAre(8, 0, "\nwrite file error:27\n")));
}

}  // namespace
}  // namespace ostrel
