#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "addons/halvoran-uss/src/UssManager.h"
#include "tests/support/WaitFor.h"
#include "tests/support/sound/PrivateSoundServer.h"

namespace HALVORAN_USS {
namespace {

using Code = RecvListener::Code;

struct Heard {
  Code code;
  std::string key;

  bool operator==(const Heard&) const = default;
};

/// The addon's one sender and one receiver, both on the speaker "room", which the microphone hears. The
/// test's thread stands for JavaScript's, and ticks as its loop would.
class UssManagerTest : public testing::Test, public RecvListener {
 protected:
  UssManagerTest() { m_sound.SetDefaultSpeaker("room"); }

  void OnRecvData(Code code, const std::string& shareKey) override { m_heard.emplace(Heard{code, shareKey}); }

  /// Listens again and again, as a client does, until it hears something other than `stale`.
  std::optional<Heard> NextKey(const std::string& stale = "") {
    m_heard.reset();
    const bool heard = support::WaitFor([&] {
      if (!m_heard && !m_manager->RecvStart(3000, *this)) m_manager->Tick();
      if (m_heard && (m_heard->code != Code::kReceived || m_heard->key == stale)) m_heard.reset();
      return m_heard.has_value();
    });
    return heard ? m_heard : std::nullopt;
  }

  support::PrivateSoundServer m_sound;
  std::unique_ptr<UssManager> m_manager = std::make_unique<UssManager>();
  std::optional<Heard> m_heard;
};

TEST_F(UssManagerTest, AKeyGoesFromTheOutputThreadToTheInputThreadAndCanBeChangedMeanwhile) {
  ASSERT_TRUE(m_manager->SendStart("ABCDEF"));
  EXPECT_EQ(NextKey(), (Heard{Code::kReceived, "ABCDEF"}));
  m_manager->SendUpdate("ZQXJKV");
  EXPECT_EQ(NextKey("ABCDEF"), (Heard{Code::kReceived, "ZQXJKV"}));
}

TEST_F(UssManagerTest, StopsAndEndsWhileItsThreadsPlayAndRecord) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(m_manager->SendStart("ABCDEF"));
    ASSERT_EQ(NextKey(), (Heard{Code::kReceived, "ABCDEF"}));
    ASSERT_TRUE(m_manager->RecvStart(60'000, *this));
    m_manager->SendUpdate("ZQXJKV");
    m_manager->SendStop();
    m_manager->RecvStop();
  }
  ASSERT_TRUE(m_manager->SendStart("ABCDEF"));
  ASSERT_EQ(NextKey(), (Heard{Code::kReceived, "ABCDEF"}));
  ASSERT_TRUE(m_manager->RecvStart(60'000, *this));
  m_manager.reset();
}

}  // namespace
}  // namespace HALVORAN_USS
