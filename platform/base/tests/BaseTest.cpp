/*
 * Checks text cutting, list comparison and size fitting with fixed values, and the own-file and
 * own-folder helpers against real entries in the temporary folder. The file tests build a small
 * tree, change its modes, owners or links, and compare the answered trust or `errno` with what the
 * change should cause. The tree's name carries the process id, so that runs side by side do not
 * meet, and it is removed before use as well as after. Owner cases run only as root, since only
 * root may give an entry away.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "platform/base/include/FixedText.h"
#include "platform/base/include/Geometry.h"
#include "platform/base/include/ListDiff.h"
#include "platform/base/include/OwnFiles.h"
#include "platform/base/include/OwnFolder.h"

namespace platform {
namespace {

TEST(FixedText, CutsBetweenCharactersAndReadsNoFurtherThanItsField) {
  std::array<char, 5> field{'f', 'u', 'l', 'l', '!'};
  // The field is full and has no terminating zero, so the read has to stop at the field's size.
  EXPECT_EQ(TextOf(field), "full!");
  // Five bytes hold four of text and the ending zero. The euro sign takes three bytes in UTF-8:
  // "ab€" needs five and loses the whole sign, while "a€" fills the four exactly. The empty text
  // must clear what the case before it left.
  for (const auto& [text, kept] : {std::pair{"abcdef", "abcd"}, {"ab€", "ab"}, {"a€b", "a€"}, {"", ""}}) {
    CopyText(field, text);
    EXPECT_EQ(TextOf(field), kept);
  }
}

TEST(ListDiff, ComparesByKeyAndKeepsEachListsOrder) {
  using Item = std::pair<int, char>;
  // Key 2 is in both lists and so is neither added nor removed, although its letter differs: only
  // the first member is compared.
  const auto diff =
      DiffLists<Item>({{3, 'a'}, {2, 'a'}, {1, 'a'}}, {{5, 'b'}, {2, 'b'}, {4, 'b'}}, &Item::first);
  EXPECT_EQ(diff.added, (std::vector<Item>{{5, 'b'}, {4, 'b'}}));
  EXPECT_EQ(diff.removed, (std::vector<Item>{{3, 'a'}, {1, 'a'}}));
}

TEST(ScaledToFit, KeepsTheShapeAndMeetsTheLimitingBoundExactly) {
  const struct {
    Size shape, bounds, fitted;
  } cases[] = {
      {{1920, 1080}, {1280, 720}, {1280, 720}}, {{2148, 1208}, {1920, 1080}, {1920, 1079}},
      {{640, 480}, {320, 180}, {240, 180}},     {{320, 180}, {640, 480}, {640, 360}},
      {{16384, 1}, {640, 480}, {640, 0}},       {{0, 480}, {640, 480}, {}},
  };
  // The tighter bound is met exactly and the other side is rounded down: 2148x1208 in 1920x1080
  // gives 1208 * 1920 / 2148 = 1079.8, so 1079. A very flat shape may thus end with height 0,
  // while a shape with a zero side gives an empty size.
  for (const auto& [shape, bounds, fitted] : cases) {
    EXPECT_EQ(ScaledToFit(shape, bounds), fitted) << shape.width << 'x' << shape.height;
  }
}

TEST(OwnFiles, TrustsOnlyFoldersThatNobodyElseCanChange) {
  const std::filesystem::path root = testing::TempDir() + "own-folders-" + std::to_string(getpid());
  std::filesystem::remove_all(root);
  // This also makes the root with 0700, which the cases below rely on: a root open to others would
  // decide their answer before their own mode could.
  ASSERT_EQ(MakeOwnFolder(root / "deep" / "er"), FolderTrust::kOwn);

  const struct {
    const char* name;
    mode_t mode;
    FolderTrust trust;
  } cases[] = {
      {"private", 0700, FolderTrust::kOwn},
      {"shared-sticky", 01777, FolderTrust::kOwn},
      {"open", 0777, FolderTrust::kOpenToOthers},
      {"group", 0770, FolderTrust::kOpenToOthers},
  };
  for (const auto& [name, mode, trust] : cases) {
    std::filesystem::create_directory(root / name);
    // The umask cuts the mode a folder is created with, so the exact bits, the sticky one
    // included, are set afterwards.
    chmod((root / name).c_str(), mode);
    EXPECT_EQ(CheckOwnFolder(root / name), trust) << name;
    // A folder below inherits the weakness of the one above it, which could be renamed away.
    EXPECT_EQ(MakeOwnFolder(root / name / "below"), trust) << name;
  }
  EXPECT_EQ(CheckOwnFolder(root / "none"), FolderTrust::kMissing);
  std::filesystem::create_directory_symlink(root / "private", root / "link");
  // The link is judged by its owner, then its target by owner and mode; both are ours here.
  EXPECT_EQ(CheckOwnFolder(root / "link"), FolderTrust::kOwn);

  if (geteuid() == 0) {  // another owner needs a second user; root can make one up
    std::filesystem::create_directory(root / "theirs");
    ASSERT_EQ(chown((root / "theirs").c_str(), 65534, 65534), 0);
    EXPECT_EQ(CheckOwnFolder(root / "theirs"), FolderTrust::kOtherOwner);
    // The check climbs from the deepest folder, so the missing entry is reported before the other
    // user's folder above it is looked at.
    EXPECT_EQ(CheckOwnFolder(root / "theirs" / "ours"), FolderTrust::kMissing);
    // Nothing is made through another user's link, which could lead anywhere.
    std::filesystem::create_directory_symlink(root / "private", root / "their-link");
    ASSERT_EQ(lchown((root / "their-link").c_str(), 65534, 65534), 0);
    // The climb from the missing "er" and "new" stops at the link, which exists, and its owner
    // ends the attempt before any folder is made.
    EXPECT_EQ(MakeOwnFolder(root / "their-link" / "new" / "er"), FolderTrust::kOtherOwner);
    EXPECT_FALSE(std::filesystem::exists(root / "private" / "new"));
  }
  std::filesystem::remove_all(root);
}

TEST(OwnFiles, WritesNeitherThroughALinkNorIntoAnotherKindOfFile) {
  const std::filesystem::path root = testing::TempDir() + "own-files-" + std::to_string(getpid());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  const std::string target = root / "target", planted = root / "link", pipe = root / "pipe";
  {
    UniqueFd file = OpenOwnFile(target, O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_TRUE(file);
    ASSERT_TRUE(WriteAll(file.Get(), "kept"));
  }
  std::filesystem::create_symlink(target, planted);
  EXPECT_FALSE(OpenOwnFile(planted, O_WRONLY | O_TRUNC));
  EXPECT_EQ(errno, ELOOP);
  // Opening with `O_TRUNC` must not have emptied the file behind the link: the four bytes of
  // "kept" remain.
  EXPECT_EQ(std::filesystem::file_size(target), 4u);

  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(OpenOwnFile(pipe, O_RDWR | O_APPEND));  // would block for ever without a reader
  EXPECT_EQ(errno, EPERM);

  const std::string second = root / "second";
  ASSERT_EQ(link(target.c_str(), second.c_str()), 0);
  EXPECT_FALSE(OpenOwnFile(second, O_WRONLY | O_APPEND));
  EXPECT_EQ(errno, EPERM);
  // While the second name exists the target has a link count of 2 and would be refused under its
  // first name too, so it goes before the next openings.
  unlink(second.c_str());

  // A file of ours that was left open to others is ours alone from its next opening on.
  for (const mode_t mode : {0644, 0666, 0640}) {
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    // Opening for reading is enough to narrow the mode, since `fchmod` asks for ownership and not
    // for write access: 0644 & 0600 leaves 0600.
    EXPECT_TRUE(OpenOwnFile(target, O_RDONLY)) << mode;
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << mode;
  }

  UniqueFd truncated = OpenOwnFile(target, O_WRONLY | O_TRUNC);
  ASSERT_TRUE(truncated);
  EXPECT_EQ(std::filesystem::file_size(target), 0u);
  // The opening itself uses `O_NONBLOCK`; a caller who did not ask for it gets a descriptor
  // without it.
  EXPECT_EQ(fcntl(truncated.Get(), F_GETFL) & O_NONBLOCK, 0);

  if (geteuid() == 0) {
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    // Root may open the file whoever owns it, so the refusal comes from comparing the owner with
    // our user id.
    EXPECT_FALSE(OpenOwnFile(target, O_WRONLY | O_APPEND));
    EXPECT_EQ(errno, EPERM);
  }
  std::filesystem::remove_all(root);
}

TEST(OwnFolder, MakesFilesOnlyInTheFolderThatWasCheckedOrInOneThatPassesTheCheckAgain) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another user";
  const std::filesystem::path root = testing::TempDir() + "own-folder-" + std::to_string(getpid());
  const std::filesystem::path path = root / "logs";
  const auto modeOf = [](const std::filesystem::path& entry) {
    struct stat status {};
    // Mode 0 stands for an entry that does not exist, and a final link is not followed.
    return lstat(entry.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
  };
  const struct {
    const char* comesBack;
    void (*remake)(const std::filesystem::path&);
    FolderTrust trust;
  } cases[] = {
      // One that was gone is made again as nobody else may use it.
      {"not at all", [](const std::filesystem::path&) {}, FolderTrust::kOwn},
      {"as ours", [](const std::filesystem::path& folder) { mkdir(folder.c_str(), 0700); },
       FolderTrust::kOwn},
      {"as another user's",
       [](const std::filesystem::path& folder) {
         mkdir(folder.c_str(), 0777);
         chmod(folder.c_str(), 0777);
         // The folder is now both foreign and open to all; the owner is tested first, hence
         // `kOtherOwner`.
         chown(folder.c_str(), 65534, 65534);
       },
       FolderTrust::kOtherOwner},
      {"open to all",
       [](const std::filesystem::path& folder) {
         mkdir(folder.c_str(), 0777);
         chmod(folder.c_str(), 0777);
       },
       FolderTrust::kOpenToOthers},
      {"as another user's link",
       [](const std::filesystem::path& folder) {
         // The link leads to the root folder, which would pass the check itself, so only the
         // link's owner can cause the refusal.
         std::filesystem::create_directory_symlink("/", folder);
         lchown(folder.c_str(), 65534, 65534);
       },
       FolderTrust::kOtherOwner},
  };
  for (const auto& [comesBack, remake, trust] : cases) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(path);
    OwnFolder folder(path.string());
    // The first file makes `folder` check and keep a descriptor, which still refers to the old
    // folder after its removal below.
    ASSERT_TRUE(folder.OpenFile("before", O_WRONLY | O_CREAT)) << comesBack;
    std::filesystem::remove_all(path);
    remake(path);

    // Creating a file in the removed folder fails with `ENOENT`, which sends `OpenFile` back to
    // the path for a new check.
    UniqueFd file = folder.OpenFile("after", O_WRONLY | O_CREAT | O_APPEND);
    EXPECT_EQ(folder.Trust(), trust) << comesBack;
    EXPECT_EQ(static_cast<bool>(file), trust == FolderTrust::kOwn) << comesBack;
    EXPECT_EQ(modeOf(path / "after"), trust == FolderTrust::kOwn ? 0600u : 0u) << comesBack;
    if (trust == FolderTrust::kOwn) {
      EXPECT_EQ(modeOf(path), 0700u) << comesBack;
    }
  }
  std::filesystem::remove_all(root);
}

TEST(OwnFolder, OpensStepByStepWithoutFollowingALinkThatAppearedOnTheWay) {
  const std::filesystem::path root = testing::TempDir() + "own-steps-" + std::to_string(getpid());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "real" / "logs");
  std::filesystem::create_directory_symlink(root / "real", root / "link");
  chmod((root / "real").c_str(), 0700);

  UniqueFd folder;
  EXPECT_EQ(OpenOwnFolder((root / "real" / "logs").c_str(), false, folder), FolderTrust::kOwn);
  EXPECT_TRUE(OpenOwnFileAt(folder.Get(), "file", O_WRONLY | O_CREAT));
  // The link is our own, so the answer is `kNotAFolder` and not `kOtherOwner`; the descriptor from
  // the successful opening above is dropped as well.
  EXPECT_EQ(OpenOwnFolder((root / "link" / "logs").c_str(), false, folder), FolderTrust::kNotAFolder);
  EXPECT_FALSE(folder);
  // Joining paths keeps the "..", which the step-by-step opening refuses instead of walking back
  // up.
  EXPECT_EQ(OpenOwnFolder((root / "real" / ".." / "real").c_str(), false, folder), FolderTrust::kNotAFolder);
  EXPECT_EQ(OpenOwnFolder("relative", false, folder), FolderTrust::kMissing);
  EXPECT_EQ(OpenOwnFolder((root / "real" / "new" / "er").c_str(), false, folder), FolderTrust::kMissing);
  EXPECT_EQ(OpenOwnFolder((root / "real" / "new" / "er").c_str(), true, folder), FolderTrust::kOwn);
  chmod((root / "real").c_str(), 0777);
  // "logs" itself has not changed; the open folder above it decides.
  EXPECT_EQ(OpenOwnFolder((root / "real" / "logs").c_str(), false, folder), FolderTrust::kOpenToOthers);

  // A link that we made ourselves is resolved when the folder is opened by its name.
  OwnFolder linked((root / "link" / "logs").string());
  chmod((root / "real").c_str(), 0700);
  // Without `O_CREAT` this succeeds only if the link led to the folder where "file" was made
  // above.
  EXPECT_TRUE(linked.OpenFile("file", O_WRONLY | O_APPEND));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace platform
