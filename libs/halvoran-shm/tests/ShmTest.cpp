/*
 * Exercises a named shared memory region against the real /dev/shm: who may remove the name, what
 * replaces a leftover, how creation and opening fail, and what a process exit cleans up. The tests
 * look at the region through its object and at the file behind it through the file system. The
 * fixture derives the name from a temporary directory and removes the file when a test ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "libs/halvoran-shm/src/Shm.h"
#include "tests/support/Files.h"

namespace HALVORAN_SHM {
namespace {

class ShmTest : public testing::Test {
 protected:
  ~ShmTest() override { std::filesystem::remove(m_file); }

  bool Exists() const { return std::filesystem::exists(m_file); }

  const support::TempDir m_uniqueName;
  // Members are initialised in declaration order, and this one and the next each read the one
  // above.
  const std::string m_name = m_uniqueName.Path().filename();
  const std::filesystem::path m_file = "/dev/shm/" + m_name;
};

TEST_F(ShmTest, OnlyTheCreatorRemovesTheNameAndReadersKeepTheirMapping) {
  Shm reader(m_name, 100);
  EXPECT_EQ(reader.CreateOrOpen(false), 120);

  auto writer = std::make_unique<Shm>(m_name, 100);
  ASSERT_EQ(writer->CreateOrOpen(true), 0);
  writer->Bytes()[99] = 7;
  // This temporary reader is destroyed at once. The open after Close() shows that neither that nor
  // closing the writer took the name away.
  EXPECT_EQ(Shm(m_name, 100).CreateOrOpen(false), 0);
  writer->Close();
  ASSERT_EQ(reader.CreateOrOpen(false), 0);

  writer.reset();
  EXPECT_FALSE(Exists());
  EXPECT_EQ(reader.Bytes()[99], 7);
}

TEST_F(ShmTest, ReplacesALeftoverWithPrivateReservedZeros) {
  constexpr int kSize = 1 << 20;
  support::WriteFile(m_file, "left over");
  // With no mask in the process, the 0600 below has to come from the region itself.
  umask(0);
  Shm region(m_name, kSize);
  ASSERT_EQ(region.CreateOrOpen(true), 0);

  struct stat status {};
  ASSERT_EQ(stat(m_file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // st_blocks counts units of 512 bytes, so 1 MiB needs at least 2048 of them. A sparse file would
  // report fewer.
  EXPECT_GE(status.st_blocks * 512, kSize);
  EXPECT_EQ(std::ranges::count(region.Bytes(), 0), kSize);
}

TEST_F(ShmTest, CreationFailsWithoutRoomAndLeavesNothing) {
  struct statvfs space {};
  ASSERT_EQ(statvfs("/dev/shm", &space), 0);
  ASSERT_GT(space.f_blocks, 0u) << "/dev/shm has no size limit";

  // One block more than the file system holds: 1000 blocks of 4096 bytes give a request of
  // 4,100,096 bytes.
  const std::pair<uint64_t, int> cases[] = {{(space.f_blocks + 1) * space.f_frsize, ENOSPC},
                                            {UINT64_MAX, EFBIG}};
  for (const auto& [size, error] : cases) {
    {
      Shm region(m_name, size);
      EXPECT_EQ(region.CreateOrOpen(true), 100);
      EXPECT_EQ(errno, error);
      EXPECT_TRUE(region.Bytes().empty());
    }
    EXPECT_FALSE(Exists());
  }
}

TEST_F(ShmTest, CreationFailsWhenTheOldNameCannotBeRemoved) {
  std::filesystem::create_directory(m_file);
  EXPECT_EQ(Shm(m_name, 100).CreateOrOpen(true), 100);
}

TEST_F(ShmTest, DoesNotMapMoreThanThereIs) {
  support::WriteFile(m_file, "short");
  std::filesystem::permissions(m_file,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The file holds 5 bytes, so 6 is the smallest size that must be refused.
  Shm reader(m_name, 6);
  EXPECT_EQ(reader.CreateOrOpen(false), 110);
  EXPECT_TRUE(reader.Bytes().empty());
}

TEST_F(ShmTest, ANormalExitRemovesRegionsAndAllowsNoNewOnes) {
  static const std::string name = m_name;
  const auto exitWithOpenRegion = [] {
    // Registered first, so it runs last, like a frame thread that is still at work.
    std::atexit([] { _exit(Shm("late-" + name, 100).CreateOrOpen(true)); });
    // std::exit does not destroy automatic objects, so this destructor cannot be what removes the
    // name.
    Shm neverDestroyed(name, 100);
    if (neverDestroyed.CreateOrOpen(true) != kOk) _exit(1);
    std::exit(0);
  };
  // The status comes from the _exit in the handler, which ends the process before the 0 passed to
  // std::exit can be reported.
  EXPECT_EXIT(exitWithOpenRegion(), testing::ExitedWithCode(kCreationFailed), "");
  EXPECT_FALSE(Exists());
}

}  // namespace
}  // namespace HALVORAN_SHM
