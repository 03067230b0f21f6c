/*
 * Tests metrics at three levels: the C functions, the worker behind them with a writer made for
 * the test, and the file functions that append and roll. `write_metric` only queues a record and a
 * background thread appends it to `client_metrics.log`, so tests of the C functions poll the file
 * with `AwaitRecords`. The chosen folder is shared by the whole process. The tests of the file
 * functions call `AppendMetric` and `Roll` directly and see the effect at once.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <array>
#include <thread>

#include "libs/log-store/src/Ostrel.h"
#include "libs/log-store/src/metrics/MetricFile.h"
#include "libs/log-store/src/metrics/MetricWorker.h"
#include "libs/log-store/tests/OtherUser.h"
#include "platform/base/include/UniqueFd.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace ostrel {
namespace {

using testing::ElementsAre;

/// Waits for `count` lines in a folder's current file and answers them without their time stamps.
std::vector<std::string> AwaitRecords(const std::filesystem::path& folder, size_t count) {
  // Each poll replaces the text, so what is split below is the very content that met the count.
  std::string text;
  EXPECT_TRUE(support::WaitFor([&] {
    text = support::ReadFile(folder / "client_metrics.log");
    // `count` gives a signed number; `cmp_equal` compares it with the unsigned one without
    // conversion. Too many lines fail as well as too few.
    return std::cmp_equal(std::ranges::count(text, '\n'), count);
  }));
  std::vector<std::string> lines = support::SplitLines(text);
  for (std::string& line : lines) {
    // `stod` stops at the space after the stamp. Ten minutes of tolerance show that it is in
    // seconds since the epoch without tying the test to the moment of writing.
    EXPECT_NEAR(std::stod(line), static_cast<double>(std::time(nullptr)), 600);
    line.erase(0, line.find(' ') + 1);
  }
  return lines;
}

int Write(const char* tracingId = "id", const char* params = "") {
  return write_metric(0, tracingId, nullptr, 0, 0, 0, params);
}

// Needs a process in which no folder has been accepted yet, or the first `Write` would not be
// refused.
TEST(Metrics, RefusesRecordsUntilAFolderWorksAndKeepsItWhenAnotherFails) {
  const support::TempDir dir;
  support::WriteFile(dir / "file", "");
  EXPECT_EQ(init_metric_path(nullptr), -1);
  EXPECT_EQ(init_metric_path((dir / "file/below").c_str()), -4);
  EXPECT_EQ(Write(), -5);

  ASSERT_EQ(init_metric_path((dir / "a/b").c_str()), 0);
  EXPECT_THAT(support::ListFolder(dir / "a/b"), ElementsAre("client_metrics.log"));
  // The code -5 stands for a missing folder as well as for a null id. The id is judged before the
  // params, whose null gives -6.
  EXPECT_EQ(Write(nullptr, nullptr), -5);
  EXPECT_EQ(Write("id", nullptr), -6);

  // A failed change leaves the working folder in use, which the record "kept" then proves.
  EXPECT_EQ(init_metric_path((dir / "file/below").c_str()), -4);
  EXPECT_EQ(Write("kept"), 0);
  EXPECT_THAT(AwaitRecords(dir / "a/b", 1), ElementsAre(testing::HasSubstr(R"("tracing_id":"kept")")));
}

TEST(Metrics, AppendsOneLinePerRecordInTheLatestFolder) {
  const support::TempDir dir;
  ASSERT_EQ(init_metric_path((dir / "first").c_str()), 0);
  const std::array<int32_t, 2> domains{3, -4};
  EXPECT_EQ(write_metric_v2(-9, "id", domains.data(), 2, 5, 6, "{\"a\":\t1}", 7, INT64_MAX), 0);
  // The shorter call fills in 1 for emit type and value. Null domains give an empty list whatever
  // their count says, and texts that are not UTF-8 are replaced by fixed ones.
  EXPECT_EQ(write_metric(1, "\xff", nullptr, 3, 5, 6, "\xff"), 0);
  // The raw literals hold a backslash and a 't' where the params had a tab: it is escaped, so a
  // record never breaks its line.
  EXPECT_THAT(
      AwaitRecords(dir / "first", 2),
      ElementsAre(R"({"time":-9,"tracing_id":"id","domains":[3,-4],"metric_type":5,"code":6,)"
                  R"("params":"{\"a\":\t1}","emit_type":7,"value":9223372036854775807})",
                  R"({"time":1,"tracing_id":"tracing id is null","domains":[],"metric_type":5,"code":6,)"
                  R"("params":"params is null","emit_type":1,"value":1})"));

  // Records go to the folder set last; no restart of the worker is needed.
  ASSERT_EQ(init_metric_path((dir / "second").c_str()), 0);
  EXPECT_EQ(Write(), 0);
  AwaitRecords(dir / "second", 1);
}

TEST(Metrics, LosesNothingWhileTheFolderIsBeingSet) {
  const support::TempDir dir;
  for (int round = 0; round < 1000; ++round) {
    // Setting the folder again before each record gives a record many chances to fall between two
    // settings. Exactly 1000 lines must arrive.
    ASSERT_EQ(init_metric_path(dir.Path().c_str()), 0);
    ASSERT_EQ(Write(), 0);
  }
  AwaitRecords(dir.Path(), 1000);
}

TEST(Metrics, MakesARemovedFolderAgainAtTheNextRecord) {
  const support::TempDir dir;
  ASSERT_EQ(init_metric_path((dir / "metrics").c_str()), 0);
  EXPECT_EQ(Write("before"), 0);
  // The first record must be in the file before the folder is removed, or it could appear next to
  // "after".
  AwaitRecords(dir / "metrics", 1);
  std::filesystem::remove_all(dir / "metrics");
  EXPECT_EQ(Write("after"), 0);
  EXPECT_THAT(AwaitRecords(dir / "metrics", 1), ElementsAre(testing::HasSubstr(R"("tracing_id":"after")")));
  // Made again as nobody else may use it: what it holds is what the user did.
  struct stat status {};
  ASSERT_EQ(stat((dir / "metrics").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((dir / "metrics" / "client_metrics.log").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(Metrics, WritesNeitherIntoAnotherUsersFolderNorThroughALinkPlantedThere) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << "only root can act as another user";
  const support::TempDir dir;
  // Lets the other user pass through to the folders below, where the links are planted.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const VictimFile victim(dir / "secret");
  struct Folder {
    const char* name;
    uid_t owner;
    mode_t mode;
  };
  for (const Folder& folder :
       {Folder{"theirs", kOtherUser, 0755}, Folder{"open to all", 0, 0777}, Folder{"sticky", 0, 01777}}) {
    const std::filesystem::path path = dir / folder.name;
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(chown(path.c_str(), folder.owner, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), folder.mode), 0);
    // The link bears the name of the current file, so opening it carelessly would append to the
    // victim.
    ASSERT_TRUE(RunAs(kOtherUser, [&] {
      return symlink(victim.path.c_str(), (path / "client_metrics.log").c_str()) == 0;
    })) << folder.name;
    // Unlike the client log, the metrics turn down the sticky folder too, since the file they need
    // is already taken there.
    EXPECT_EQ(init_metric_path(path.c_str()), -4) << folder.name;
    // The answer is left unchecked, because a folder accepted earlier in the same process would
    // still take the record.
    Write("kept out");
  }
  ASSERT_EQ(init_metric_path((dir / "ours").c_str()), 0);
  EXPECT_EQ(Write("ours"), 0);
  EXPECT_THAT(AwaitRecords(dir / "ours", 1), ElementsAre(testing::HasSubstr(R"("tracing_id":"ours")")));
  // Looked at only after "ours" has arrived, when the worker has had the chance to do harm with
  // the earlier records.
  EXPECT_TRUE(victim.Untouched());
}

// Holds the writer at record 1 until 2 and 3 are queued, then lets it throw. The worker must start
// over and deliver both, while the failed record is not tried again.
TEST(MetricWorker, KeepsWhatWasQueuedForTheRunAfterAFailedOne) {
  // The worker runs until the process ends, and so does what it was given.
  struct Writes {
    std::mutex mutex;
    std::condition_variable changed;
    bool failing = false;
    bool mayFail = false;
    std::vector<int32_t> codes;
  };
  static Writes* writes = new Writes;
  static MetricWorker* worker =
      new MetricWorker([](const std::string&, const MetricRoller&, const MetricRecord& record) {
        // The wait below releases this mutex, so the test can go on while the writer is held; when
        // the exception leaves, the lock is given up as well.
        std::unique_lock lock(writes->mutex);
        if (record.code == 1) {
          writes->failing = true;
          writes->changed.notify_all();
          writes->changed.wait(lock, [] { return writes->mayFail; });
          throw std::runtime_error("cannot write");
        }
        writes->codes.push_back(record.code);
        writes->changed.notify_all();
      });
  const support::TempDir dir;
  ASSERT_TRUE(worker->SetFolder(dir.Path()));
  worker->start_metric_worker();

  const auto send = [](int32_t code) { return worker->Send({.code = code}); };
  ASSERT_EQ(send(0), MetricWorker::SendResult::kQueued);
  ASSERT_EQ(send(1), MetricWorker::SendResult::kQueued);
  // The mutex is held while 2 and 3 are sent, which works because queuing does not run the writer
  // on this thread.
  std::unique_lock lock(writes->mutex);
  writes->changed.wait(lock, [] { return writes->failing; });
  ASSERT_EQ(send(2), MetricWorker::SendResult::kQueued);
  ASSERT_EQ(send(3), MetricWorker::SendResult::kQueued);
  writes->mayFail = true;
  writes->changed.notify_all();
  // With a time limit, a worker that does not come back fails the test instead of hanging it.
  EXPECT_TRUE(
      writes->changed.wait_for(lock, std::chrono::seconds(10), [] { return writes->codes.size() == 3; }));
  EXPECT_THAT(writes->codes, ElementsAre(0, 2, 3));
}

TEST(MetricFile, RollsOnlyBeyondTenMebibytes) {
  const support::TempDir dir;
  const MetricRoller roller = MetricRoller::ForFolder(dir.Path());
  const auto file = dir / "client_metrics.log";
  AppendMetric(dir.Path(), roller, {});
  // An empty record's line serves as the measure, which relies on the later ones being equally
  // long.
  const size_t lineSize = file_size(file);

  // The next line fills the file to exactly 10485760 bytes, and it stays. One byte more, 10485761,
  // makes it roll right after the write, and a new current file appears only with the next record.
  resize_file(file, 10485760 - lineSize);
  AppendMetric(dir.Path(), roller, {});
  EXPECT_THAT(support::ListFolder(dir.Path()), ElementsAre("client_metrics.log"));
  resize_file(file, 10485761 - lineSize);
  AppendMetric(dir.Path(), roller, {});
  EXPECT_THAT(support::ListFolder(dir.Path()), ElementsAre("client_metrics_0.log"));
}

TEST(MetricFile, RollsPastTheNamesThatAnotherUserHoldsInASharedFolder) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << "only root can act as two other users";
  const struct {
    const char* planted;
    const char* name;
    mode_t mode;
  } cases[] = {
      {"a link to the user's file", "client_metrics_3.log", 0},
      {"a file that nobody else may write", "client_metrics_0.log", 0644},
      {"a file that everybody may write", "client_metrics_0.log", 0666},
  };
  // In each case another user holds one name of the archive window in a folder open to all.
  // Rolling must leave that name alone, use the three others and complain just once.
  for (const auto& [planted, name, mode] : cases) {
    const support::TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::filesystem::path shared = dir / "shared", home = dir / "home";
    ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);  // as /tmp is
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(chown(home.c_str(), kPlainUser, kPlainUser), 0);
    const VictimFile victim(home / "secret");
    ASSERT_EQ(chown(victim.path.c_str(), kPlainUser, kPlainUser), 0);
    const std::filesystem::path theirs = shared / name;
    ASSERT_TRUE(RunAs(kOtherUser, [&] {
      if (mode == 0) return symlink(victim.path.c_str(), theirs.c_str()) == 0;
      // `O_EXCL` makes sure the file is new and owned by the other user; `fchmod` then sets the
      // mode regardless of the umask.
      const platform::UniqueFd file(open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode));
      return file && fchmod(file.Get(), mode) == 0 && platform::WriteAll(file.Get(), "theirs\n");
    })) << planted;

    const std::filesystem::path saidFile = dir / "stderr";
    // Opened before the change of user, since the plain user cannot create files in `dir`.
    const platform::UniqueFd said(open(saidFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(RunAs(kPlainUser, [&] {
      if (dup2(said.Get(), STDERR_FILENO) < 0) return false;
      const MetricRoller roller = MetricRoller::ForFolder(shared);
      for (int roll = 0; roll < 5; ++roll) {
        // A roll moves the current file away, so it is made again before it can be enlarged. The
        // second append then finds it beyond the limit and rolls it, five times for three free
        // archive names.
        AppendMetric(shared, roller, {});
        resize_file(shared / "client_metrics.log", 10485761);
        AppendMetric(shared, roller, {});
      }
      return true;
    })) << planted;

    EXPECT_TRUE(victim.Untouched()) << planted;
    struct stat status {};
    // `lstat` looks at the link itself; `stat` would report the victim, which has another owner.
    ASSERT_EQ(lstat(theirs.c_str(), &status), 0) << planted;
    EXPECT_EQ(status.st_uid, kOtherUser) << planted;
    if (mode != 0) {
      EXPECT_EQ(support::ReadFile(theirs), "theirs\n") << planted;
    }
    // The window is one archive short, and the current file stays within the roll size.
    EXPECT_FALSE(exists(shared / "client_metrics.log")) << planted;
    for (const char* archive :
         {"client_metrics_0.log", "client_metrics_1.log", "client_metrics_2.log", "client_metrics_3.log"}) {
      // The view makes this a comparison of texts; two plain pointers would be compared by
      // address.
      if (archive == std::string_view(name)) continue;
      ASSERT_EQ(lstat((shared / archive).c_str(), &status), 0) << planted << " " << archive;
      EXPECT_EQ(status.st_uid, kPlainUser) << planted << " " << archive;
      EXPECT_EQ(status.st_mode & 07777, 0600u) << planted << " " << archive;
      EXPECT_GT(status.st_size, 10485760) << planted << " " << archive;
    }
    // Comparing the whole output shows that five rolls gave a single message and no other
    // complaint.
    EXPECT_EQ(support::ReadFile(saidFile), "metric file " + theirs.string() + " belongs to another user\n")
        << planted;
  }
}

TEST(MetricFile, RollingMovesEveryArchiveUpAndDropsTheOldest) {
  const support::TempDir dir;
  // The index replaces both pairs of braces, so every archive gets a folder of its own.
  const MetricRoller roller{.pattern = dir / "in-{}/archive-{}", .base = 0, .count = 4};
  for (const char* generation : {"1", "2", "3", "4", "5"}) {
    support::WriteFile(dir / "current", generation);
    roller.Roll(dir / "current");
  }
  EXPECT_THAT(support::ListFolder(dir.Path()), ElementsAre("in-0", "in-1", "in-2", "in-3"));
  EXPECT_EQ(support::ReadFile(dir / "in-0/archive-0"), "5");
  // Four places for five generations: "5" is at 0, "4" at 1, "3" at 2 and "2" at 3, while "1" was
  // pushed out by the fifth roll.
  EXPECT_EQ(support::ReadFile(dir / "in-3/archive-3"), "2");
}

}  // namespace
}  // namespace ostrel
