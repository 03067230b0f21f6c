#include "platform/audio/tests/AudioTest.h"

namespace HALVORAN_AUDIO {
namespace {

namespace fs = std::filesystem;

using AudioPlugin = AudioTest;

TEST_F(AudioPlugin, IsInstalledForTheUserFromAFolderOfAnyName) {
  const fs::path bundle = m_server.Home() / "it's \"$(odd)\"; x" / kBundleName;
  fs::create_directories(bundle);
  fs::copy(support::DistDir() / kBundleName, bundle);

  ASSERT_EQ(InstallPlugin(bundle), std::nullopt);
  EXPECT_EQ(support::ListFolder(m_server.Home() / ".local/share/halvoran/audio-plug-ins"),
            std::vector<std::string>{kBundleName});
  ASSERT_EQ(LoadPlugin(kBundleName), std::nullopt);
  EXPECT_EQ(Speakers(), "[speaker room HalvoranAudioDevice_UID]");
}

TEST_F(AudioPlugin, EachFailureIsReportedAndLeavesNothingBehind) {
  EXPECT_NE(InstallPlugin(m_server.Home() / kBundleName), std::nullopt);
  EXPECT_EQ(support::ListFolder(PluginDirectory()), std::vector<std::string>{});
  EXPECT_NE(LoadPlugin(kBundleName), std::nullopt);

  support::WriteFile(PluginDirectory() / kBundleName / "null-sink.conf", "no_such_argument=1\n");
  EXPECT_NE(LoadPlugin(kBundleName), std::nullopt);
  EXPECT_EQ(Speakers(), "[speaker room]");

  ASSERT_EQ(InstallPlugin(support::DistDir() / kBundleName), std::nullopt);
  m_server.Send("kill");
  EXPECT_EQ(LoadPlugin(kBundleName), "no sound server");
}

}  // namespace
}  // namespace HALVORAN_AUDIO
