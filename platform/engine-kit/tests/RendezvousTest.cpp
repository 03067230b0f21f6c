#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine-kit/linux/Rendezvous.h"
#include "tests/support/Files.h"

namespace platform::engine_kit {
namespace {

namespace fs = std::filesystem;

const Hello kAnn{.channel = "room", .uid = "ann"};
const Hello kBob{.channel = "room", .uid = "bob"};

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

TEST(RendezvousTest, ClearsAwayWhatNobodyListensOnInAnyChannel) {
  const support::TempDir temp;
  const Rendezvous elsewhere(temp.Path(), {.channel = "other", .uid = "ann"});
  const auto live = support::ListFolder(temp.Path());
  ASSERT_EQ(mknod((temp / "abandoned").c_str(), S_IFSOCK | 0600, 0), 0);

  EXPECT_TRUE(Rendezvous(temp.Path(), kBob).TakeConnections().empty());
  EXPECT_EQ(support::ListFolder(temp.Path()), live);
}

TEST(RendezvousTest, TrustsNothingOfAnotherUser) {
  constexpr uid_t kNobody = 65534;
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  const support::TempDir temp;

  // A caller is told who the listener was when it last began to listen.
  const Rendezvous ann(temp.Path(), kAnn);
  EXPECT_EQ(Rendezvous(temp.Path(), kBob).TakeConnections().size(), 1u);
  ASSERT_EQ(seteuid(kNobody), 0);
  ASSERT_EQ(listen(ann.Listener(), SOMAXCONN), 0);
  ASSERT_EQ(seteuid(0), 0);
  EXPECT_EQ(Rendezvous(temp.Path(), kBob).TakeConnections().size(), 0u);

  ASSERT_EQ(chown(temp.Path().c_str(), kNobody, 0), 0);
  EXPECT_THROW(Rendezvous(temp.Path(), kBob), std::system_error);
}

}  // namespace
}  // namespace platform::engine_kit
