/*
 * Runs a meeting between the mediator, joined as "ann", and bob, an engine in the same process,
 * and checks what reaches him. Meet starts the room's tone, the engine and both participants, and
 * Rejoin brings in a new engine after a destroy. BobHears and BobSeesAnnsScreen note how much he
 * has received, then turn the loop through Until and judge only what came later.
 */
#include "addons/halvoran-vireo/tests/GlueTest.h"

#include "addons/halvoran-vireo/src/share/ScreenShare.h"
#include "libs/halvoran-audiocapturer/src/AudioCapturer.h"
#include "platform/engine-kit/linux/Rendezvous.h"
#include "tests/support/WaitFor.h"
#include "tests/support/sound/Tone.h"

namespace HALVORAN_VIREO {

using platform::engine_kit::kBlockSamples;
using platform::engine_kit::kChannels;

GlueTest::GlueTest(bool desktop)
    : m_desktop(desktop ? std::make_optional<support::PrivateDesktop>() : std::nullopt),
      m_bob(platform::engine_kit::Rendezvous::DefaultFolder(), "bob") {
  // What the addon's `init` does before the mediator's.
  HALVORAN_AUDIOCAPTURER::AudioCapturer::Create()->Init(m_logs.Path().c_str(), 0);
  Capture().Initialize(m_logs.Path().c_str(), 0);
}

GlueTest::~GlueTest() {
  // The mediator goes before the capturer; the members, among them the sound server and the log
  // folder, outlive both, since they are destroyed after this body.
  Mediator().destroy();
  HALVORAN_AUDIOCAPTURER::AudioCapturer::Destroy();
}

void GlueTest::Meet() {
  m_sound.PlayTone("room", kMicrophoneTone);
  // A failed ASSERT leaves only this function, so the calling test carries on unless it checks for
  // a fatal failure.
  ASSERT_EQ(Mediator().initEngine("app", "glue", m_logs.Path(), false, 0), 0);
  ASSERT_EQ(Mediator().joinChannel("", "room", "ann", "", ""), 0);
  ASSERT_EQ(m_bob.Join(), 0);
  ASSERT_TRUE(m_bob.Hears("joined ann"));
  ASSERT_TRUE(m_events.Await("USER_JOIN"));
}

void GlueTest::Rejoin() {
  ASSERT_EQ(Mediator().initEngine("app", "glue", m_logs.Path(), false, 0), 0);
  ASSERT_EQ(Mediator().joinChannel("", "room", "ann", "", ""), 0);
  ASSERT_TRUE(m_bob.Hears("joined ann"));
}

bool GlueTest::Until(const std::function<bool()>& condition) {
  return support::RunLoopUntil([&] {
    // Ticks before each look at the condition, so work that a tick does can make it true.
    g_controller->Tick();
    return condition();
  });
}

bool GlueTest::BobHears(double hertz) {
  constexpr size_t kWindow = 10 * kBlockSamples;
  const size_t before = m_bob.Seen().sound.size();
  return Until([&] {
    const auto sound = m_bob.Seen().sound;
    // A whole window must have arrived since the call, or its last samples would include sound
    // from before it.
    return sound.size() >= before + kWindow &&
           support::ToneLevel(std::span(sound).last(kWindow), hertz, kChannels) > support::kAudible;
  });
}

bool GlueTest::BobSeesAnnsScreen() {
  const size_t before = m_bob.Seen().frames.size();
  return Until([&] {
    const auto frames = m_bob.Seen().frames;
    // The clamp keeps the start within the list should it ever be shorter than at the call.
    return std::any_of(frames.begin() + static_cast<ptrdiff_t>(std::min(before, frames.size())), frames.end(),
                       [](const auto& frame) { return frame.source == "ann screen"; });
  });
}

}  // namespace HALVORAN_VIREO
