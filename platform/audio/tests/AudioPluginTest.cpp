/*
 * Installs the virtual output's plug-in into the user's data folder and loads it into a running
 * sound server, then checks what is left on disk and which speakers are listed. InstallPlugin and
 * LoadPlugin answer nothing on success and an error otherwise. The speaker list is the second
 * witness: a definition that was loaded after all would show up there as another speaker.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/audio/tests/AudioTest.h"
#include "tests/support/ChildProcess.h"

namespace HALVORAN_AUDIO {
namespace {

namespace fs = std::filesystem;

using AudioPlugin = AudioTest;

TEST_F(AudioPlugin, IsInstalledForTheUserFromAFolderOfAnyName) {
  // Quotes, a command substitution, a semicolon and spaces: a path put into a shell command
  // unquoted would fall apart here.
  const fs::path bundle = m_server.Home() / "it's \"$(odd)\"; x" / kBundleName;
  fs::create_directories(bundle);
  fs::copy(support::DistDir() / kBundleName, bundle);

  ASSERT_EQ(InstallPlugin(bundle), std::nullopt);
  // The whole folder is compared, so a leftover from copying would show as well.
  EXPECT_EQ(support::ListFolder(m_server.Home() / ".local/share/halvoran/audio-plug-ins"),
            std::vector<std::string>{kBundleName});
  ASSERT_EQ(LoadPlugin(kBundleName), std::nullopt);
  EXPECT_EQ(Speakers(), "[speaker room HalvoranAudioDevice_UID]");
}

TEST_F(AudioPlugin, EachFailureIsReportedAndLeavesNothingBehind) {
  EXPECT_NE(InstallPlugin(m_server.Home() / kBundleName), std::nullopt);
  EXPECT_EQ(support::ListFolder(PluginDirectory()), std::vector<std::string>{});
  EXPECT_NE(LoadPlugin(kBundleName), std::nullopt);

  // A definition that can be read but holds an argument the server rejects, so this failure comes
  // from the server and not from the files.
  support::WriteFile(PluginDirectory() / kBundleName / "null-sink.conf", "no_such_argument=1\n");
  EXPECT_NE(LoadPlugin(kBundleName), std::nullopt);
  EXPECT_EQ(Speakers(), "[speaker room]");

  // Succeeds although the folder with the broken definition is already there.
  ASSERT_EQ(InstallPlugin(support::DistDir() / kBundleName), std::nullopt);
  m_server.Send("kill");
  // The server is gone, not silent, so this is the first of LoadModule's two messages.
  EXPECT_EQ(LoadPlugin(kBundleName), "no sound server");
}

TEST_F(AudioPlugin, TouchesNothingThatAnotherUserCouldHavePutInItsPlace) {
  constexpr uid_t kNobody = 65534;
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  const fs::path home = m_server.Home().Path();
  // Laid out like the data folder, so that through the link both files lie exactly where the
  // installed plug-in would be.
  const fs::path keys = home / "keys" / "audio-plug-ins" / kBundleName;
  support::WriteFile(keys / "id", "secret");
  support::WriteFile(keys / "null-sink.conf", "sink_name=theirs\n");

  // A data folder that others of the group may write in, where one of them has linked the plug-ins' folder to
  // other files of the user.
  const fs::path data = home / "data";
  fs::create_directory(data);
  ASSERT_EQ(chown(data.c_str(), geteuid(), kNobody), 0);
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_all);
  // The other user has to pass through the home folder to reach the data folder.
  fs::permissions(home, fs::perms::others_exec, fs::perm_options::add);
  setenv("XDG_DATA_HOME", data.c_str(), true);
  // Run under the other user's id, so that the link belongs to them.
  ASSERT_EQ(support::ChildProcess({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "ln", "-s",
                                   (home / "keys").string(), (data / "halvoran").string()})
                .Wait(),
            0);

  EXPECT_NE(InstallPlugin(support::DistDir() / kBundleName), std::nullopt);
  EXPECT_EQ(support::ListFolder(keys), (std::vector<std::string>{"id", "null-sink.conf"}));
  EXPECT_EQ(support::ReadFile(keys / "id"), "secret");
  // The definition behind the link is well formed, so it is the way to it that must be refused.
  EXPECT_NE(LoadPlugin(kBundleName), std::nullopt);
  EXPECT_EQ(Speakers(), "[speaker room]");
}

TEST_F(AudioPlugin, LoadsOnlyADefinitionThatIsAFileOfTheUsersAlone) {
  constexpr uid_t kNobody = 65534;
  // A proper installation first, so that in each case the definition is the only thing amiss.
  ASSERT_EQ(InstallPlugin(support::DistDir() / kBundleName), std::nullopt);
  const fs::path definition = PluginDirectory() / kBundleName / "null-sink.conf";
  const fs::path elsewhere = m_server.Home() / "elsewhere.conf";
  support::WriteFile(elsewhere, "sink_name=elsewhere\n");
  // Only root can give a file away. For an ordinary user the file stays their own, and the hard
  // link case rests on its second name alone.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(elsewhere.c_str(), kNobody, kNobody), 0);  // another user's
  }

  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a link", [&] { fs::create_symlink(elsewhere, definition); }},
      {"a second name of another file", [&] { fs::create_hard_link(elsewhere, definition); }},
      {"a pipe that nobody writes", [&] { ASSERT_EQ(mkfifo(definition.c_str(), 0600), 0); }},
  };
  for (const auto& [what, make] : cases) {
    // The new entry needs the name free. Removing a link leaves its target, so elsewhere.conf is
    // still there for the next case.
    fs::remove(definition);
    make();
    EXPECT_NE(LoadPlugin(kBundleName), std::nullopt) << what;
    EXPECT_EQ(Speakers(), "[speaker room]") << what;
  }
}

}  // namespace
}  // namespace HALVORAN_AUDIO
