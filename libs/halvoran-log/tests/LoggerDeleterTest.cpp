/*
 * Fills a folder with names that are old, recent or merely similar to those of log files, runs the
 * deleter for one kind and checks which names are left. The table pairs a name with the kind whose
 * run removes it, and kNever marks those that both runs must leave. Time and zone are fixed, so
 * the cut-off does not move with the day of the run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include "libs/halvoran-log/src/LoggerDeleter.h"
#include "platform/base/include/UniqueFd.h"
#include "tests/support/Files.h"

namespace HALVOARN_LOGDELETER {
namespace {

TEST(LoggerDeleter, RemovesOnlyItsKindsFilesOfARealDateMoreThanSevenDaysBack) {
  // The cut-off is a local date, so the zone has to be set before the deleter runs; tzset makes
  // the C library read the new TZ.
  setenv("TZ", "UTC", 1);
  tzset();
  // Noon of 20 March 2024 in UTC. Seven days back gives "_2024-03-13.log" as the cut-off, so the
  // 12th goes and the 13th stays.
  constexpr std::time_t kMarch20 = 1710936000;
  constexpr int kNever = -1;
  // The date starts at the last "_", so "a_b" does no harm. 30 February 2021 stays because it
  // turns into 2 March, which no longer equals the name.
  const std::vector<std::pair<const char*, int>> removedByKind{{"halvoran-PCSDK_2024-03-12.log", 0},
                                                               {"halvoran-a_b_2020-02-29.log", 0},
                                                               {"halvoran-PCSDK_20240312.xlog", 1},
                                                               {"halvoran-PCSDK_2024-03-13.log", kNever},
                                                               {"halvoran-PCSDK_20240313.xlog", kNever},
                                                               {"other_2020-01-01.log", kNever},
                                                               {"halvoran-notes_1.log", kNever},
                                                               {"halvoran-x_2020-01-01.log.keep", kNever},
                                                               {"halvoran-x_2021-02-30.log", kNever},
                                                               {"halvoran-x_2020-13-01.log", kNever},
                                                               {"halvoran-x_20200101.log", kNever},
                                                               {"halvoran-x_2020-01-01.xlog", kNever},
                                                               {"halvoran-20200101120000-crash.log", kNever},
                                                               {"halvoran-x_1.mmap2", kNever},
                                                               {"halvoran-PCSDK_2020-01-01.log.1", 0},
                                                               {"halvoran-PCSDK_20200101.xlog.12", 1},
                                                               {"halvoran-x_2024-03-12.log.", kNever},
                                                               {"halvoran-x_2024-03-12.log.1.gz", kNever},
                                                               {"halvoran-x_2024-03-12.logs", kNever},
                                                               {"halvoran-x_2024-03-13.log.1", kNever},
                                                               {"halvoran-x.log_1", kNever},
                                                               {"halvoran-x_2020-01-01", kNever},
                                                               {"halvoran-x_2020-01-01.log_notes", kNever}};

  // Each kind gets a newly filled folder, so that the second run also meets the files that the
  // first one removed.
  for (const int kind : {0, 1}) {
    const support::TempDir dir;
    for (const auto& [name, removingKind] : removedByKind) support::WriteFile(dir / name, "");
    // An O_PATH descriptor cannot be read itself; the deleter lists the folder by opening "."
    // relative to it.
    const platform::UniqueFd folder(open(dir.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    HalvoranLogDeleter::DeleteLast7DaysLogger(folder.Get(), kind, kMarch20);
    for (const auto& [name, removingKind] : removedByKind) {
      EXPECT_EQ(exists(dir / name), removingKind != kind) << name << " after kind " << kind;
    }
  }
}

}  // namespace
}  // namespace HALVOARN_LOGDELETER
