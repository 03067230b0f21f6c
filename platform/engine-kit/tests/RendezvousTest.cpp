#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/engine-kit/linux/Rendezvous.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace platform::engine_kit {
namespace {

namespace fs = std::filesystem;

const Hello kAnn{.channel = "room", .uid = "ann"};
const Hello kBob{.channel = "room", .uid = "bob"};

/// How many others `self` calls when it comes to `folder`.
size_t Connections(const fs::path& folder, const Hello& self) {
  Rendezvous rendezvous(folder, self);
  size_t count = 0;
  while (rendezvous.TakeConnection()) ++count;
  return count;
}

/// Sets the session's runtime folder, or unsets it, for as long as it lives.
class RuntimeFolder {
 public:
  explicit RuntimeFolder(const std::optional<std::string>& folder) {
    if (const char* before = std::getenv(kName)) m_before = before;
    folder ? setenv(kName, folder->c_str(), 1) : unsetenv(kName);
  }
  ~RuntimeFolder() { m_before ? setenv(kName, m_before->c_str(), 1) : unsetenv(kName); }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

 private:
  static constexpr const char* kName = "XDG_RUNTIME_DIR";
  std::optional<std::string> m_before;
};

TEST(RendezvousTest, MakesItsFolderPrivateAndUsesNoOther) {
  const support::TempDir temp;
  const Rendezvous ann(temp / "own", kAnn);
  EXPECT_EQ(fs::status(temp / "own").permissions(), fs::perms::owner_all);

  fs::create_directory_symlink(temp / "own", temp / "link");
  fs::create_directory(temp / "open");
  fs::permissions(temp / "open", fs::perms::owner_all | fs::perms::others_exec);
  EXPECT_THROW(Rendezvous(temp / "link", kBob), std::system_error);
  EXPECT_THROW(Rendezvous(temp / "open", kBob), std::system_error);
}

TEST(RendezvousTest, ClearsAwayOnlyTheSocketsThatItsParticipantsLeftBehind) {
  const support::TempDir temp;
  const support::TempDir away;
  const Rendezvous elsewhere(temp.Path(), {.channel = "other", .uid = "ann"});
  const Rendezvous annAway(away.Path(), kAnn);
  const std::string annsName = support::ListFolder(away.Path()).at(0);
  const std::string formed = "0123456789abcdef-0123456789abcdef";

  // What the user keeps there, whatever its name, and what looks like a participant but is no socket.
  support::WriteFile(temp / "notes", "mine");
  support::WriteFile(temp / formed, "mine too");
  fs::create_directory(temp / "folder");
  ASSERT_EQ(mkfifo((temp / ("1" + formed.substr(1))).c_str(), 0600), 0);
  ASSERT_EQ(mknod((temp / "abandoned").c_str(), S_IFSOCK | 0600, 0), 0);
  fs::create_symlink(away / annsName, temp / annsName);  // a link to somebody listening elsewhere
  const auto kept = support::ListFolder(temp.Path());
  ASSERT_EQ(mknod((temp / ("2" + formed.substr(1))).c_str(), S_IFSOCK | 0600, 0), 0);  // left behind

  EXPECT_EQ(Connections(temp.Path(), kBob), 0u);
  EXPECT_EQ(support::ListFolder(temp.Path()), kept);
  EXPECT_EQ(support::ReadFile(temp / formed), "mine too");
  EXPECT_EQ(support::ListFolder(away.Path()), std::vector{annsName});
}

TEST(RendezvousTest, TrustsNothingOfAnotherUser) {
  constexpr uid_t kNobody = 65534;
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  const support::TempDir temp;

  // A caller is told who the listener was when it last began to listen.
  const Rendezvous ann(temp.Path(), kAnn);
  EXPECT_EQ(Connections(temp.Path(), kBob), 1u);
  ASSERT_EQ(seteuid(kNobody), 0);
  ASSERT_EQ(listen(ann.Listener(), SOMAXCONN), 0);
  ASSERT_EQ(seteuid(0), 0);
  EXPECT_EQ(Connections(temp.Path(), kBob), 0u);

  ASSERT_EQ(chown(temp.Path().c_str(), kNobody, 0), 0);
  EXPECT_THROW(Rendezvous(temp.Path(), kBob), std::system_error);
}

TEST(RendezvousTest, MeetsWhereNoOtherUserCanBeFirst) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  const support::TempDir temp;  // open to all, and sticky, as the shared temporary folder is
  fs::permissions(temp.Path(), fs::perms::all | fs::perms::sticky_bit);
  const std::string script =
      "mkdir -m 700 " + (temp / "theirs").string() + " && mkdir -m 777 " + (temp / "open").string();
  ASSERT_EQ(support::ChildProcess(
                {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c", script})
                .Wait(),
            0);
  fs::create_directory(temp / "mine");
  fs::permissions(temp / "mine", fs::perms::owner_all);

  {
    const RuntimeFolder runtime((temp / "mine").string());
    ASSERT_EQ(Rendezvous::DefaultFolder(), temp / "mine" / "halvoran-meetings");
    const Rendezvous ann(Rendezvous::DefaultFolder(), kAnn);
    EXPECT_EQ(Connections(Rendezvous::DefaultFolder(), kBob), 1u);
  }

  // Elsewhere, the folder is in one that no other user may write in.
  for (const std::optional<std::string>& runtime :
       std::vector<std::optional<std::string>>{(temp / "theirs").string(), (temp / "open").string(),
                                               temp.Path().string(), "mine", std::nullopt}) {
    const RuntimeFolder set(runtime);
    const fs::path parent = Rendezvous::DefaultFolder().parent_path();
    struct stat status {};
    ASSERT_EQ(stat(parent.c_str(), &status), 0) << parent;
    EXPECT_EQ(status.st_uid, geteuid()) << parent;
    EXPECT_EQ(status.st_mode & 022, 0u) << parent;
  }
}

TEST(RendezvousTest, MeetsInAHomeOnlyWhereNoOtherUserMayRenameItsEntries) {
  constexpr uid_t kNobody = 65534;
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  const support::TempDir temp;
  const fs::path home = temp / "home";
  fs::create_directory(home);
  ASSERT_EQ(chown(home.c_str(), geteuid(), kNobody), 0);
  fs::permissions(home, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_exec);
  fs::permissions(temp.Path(), fs::perms::others_exec, fs::perm_options::add);
  const fs::path folder = Rendezvous::FolderFor(nullptr, home);
  EXPECT_EQ(folder, home / ".halvoran-meetings");
  EXPECT_EQ(Rendezvous::FolderFor((temp / "missing").c_str(), home), folder);
  const auto asNobody = [&](const std::string& script) {
    return support::ChildProcess({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c",
                                  "cd " + home.string() + " && " + script})
        .Wait();
  };
  // The user's keys, which one of the group puts in the place of the meeting folder.
  fs::create_directory(home / "keys");
  fs::permissions(home / "keys", fs::perms::owner_all);
  support::WriteFile(home / "keys" / "id", "secret");

  ASSERT_EQ(asNobody("mv keys .halvoran-meetings"), 0);
  try {
    Rendezvous(folder, kBob);
    ADD_FAILURE() << "met in a home that others of the group may write";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::permission_denied);
    EXPECT_EQ(std::string(error.what()),
              folder.string() + " or a folder above it may be written by other users: Permission denied");
  }
  EXPECT_EQ(support::ReadFile(folder / "id"), "secret");

  // In a sticky home, nobody else may rename what is ours.
  fs::rename(folder, home / "keys");
  fs::permissions(home, fs::perms::sticky_bit, fs::perm_options::add);
  {
    const Rendezvous ann(folder, kAnn);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_NE(asNobody("mv .halvoran-meetings taken || mv keys .halvoran-meetings"), 0);
    EXPECT_EQ(Connections(folder, kBob), 1u);
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(support::ReadFile(home / "keys" / "id"), "secret");

  EXPECT_THROW(Rendezvous(Rendezvous::FolderFor(nullptr, {}), kAnn), std::system_error);
  EXPECT_THROW(Rendezvous(Rendezvous::FolderFor(nullptr, "/nonexistent"), kAnn), std::system_error);
}

}  // namespace
}  // namespace platform::engine_kit
