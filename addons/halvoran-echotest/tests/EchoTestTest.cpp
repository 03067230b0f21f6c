#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <optional>

#include "addons/halvoran-echotest/src/EchoTest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/sound/PrivateSoundServer.h"
#include "tests/support/sound/Tone.h"
#include "tests/support/sound/ToneFile.h"

namespace HALVORAN_ECHOTEST {

/// While set, memory for a detector's state cannot be had.
std::atomic<bool> g_detectorMemoryShort = false;

}  // namespace HALVORAN_ECHOTEST

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (HALVORAN_ECHOTEST::g_detectorMemoryShort && size == sizeof(HALVORAN_ECHOTEST::EchoTestState)) {
    return nullptr;
  }
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace HALVORAN_ECHOTEST {
namespace {

using Stage = EchoTest::TestStage;
using support::RunLoopUntil;

std::string WriteTone(const std::filesystem::path& file, double seconds, double amplitude) {
  return support::WriteToneFile(file, 1000, seconds, amplitude);
}

/// Runs the main thread's queue up to what has been posted so far.
void DrainMainQueue() {
  bool drained = false;
  platform::main_queue::Post([&] { drained = true; });
  ASSERT_TRUE(RunLoopUntil([&] { return drained; }));
}

/// An echo test on the main thread, as the addon has it, with the threads of a private sound server's
/// devices.
class EchoTestTest : public testing::Test {
 protected:
  EchoTestTest() {
    platform::main_queue::Attach();
    m_test->initManager(m_sound.Home().Path(), 0);
  }

  EchoTestErrno Start() { return Start(m_mute); }
  EchoTestErrno Start(const std::string& mute) {
    return m_test->startEchoTest(
        m_beep, mute,
        [this](const EchoTestStatus& status, const EchoTestDetailedInfo&) { m_results.push_back(status); });
  }

  bool ReachesStage(Stage stage) {
    return RunLoopUntil([&] { return m_test->getEchoTestState() == stage; });
  }

  support::PrivateSoundServer m_sound;
  const std::string m_beep = WriteTone(m_sound.Home() / "beep.wav", 1, 0.5);
  const std::string m_mute = WriteTone(m_sound.Home() / "mute.wav", 2, 0);
  std::unique_ptr<EchoTest> m_test = std::make_unique<EchoTest>();
  std::vector<EchoTestStatus> m_results;  ///< Main thread only.
};

TEST_F(EchoTestTest, GivesOneResultAfterItsStagesHaveRunOnTheAudioThreads) {
  m_sound.SetDefaultSpeaker("room");
  ASSERT_EQ(Start(), EchoTestErrno::kSuccess);
  EXPECT_EQ(Start(), EchoTestErrno::kAlreadyRunning);
  ASSERT_TRUE(RunLoopUntil([&] { return !m_results.empty(); }));
  EXPECT_EQ(m_results, std::vector{EchoTestStatus::kEcho});
  EXPECT_EQ(m_test->getEchoTestState(), Stage::kIdle);
}

TEST_F(EchoTestTest, GivesNoVerdictWhenTheSilenceIsTooShortToMeasureTheBackground) {
  // The microphone hears nothing at all, and the noise phase ends before its window has filled.
  ASSERT_EQ(Start(WriteTone(m_sound.Home() / "short.wav", 0.2, 0)), EchoTestErrno::kSuccess);
  ASSERT_TRUE(RunLoopUntil([&] { return !m_results.empty(); }));
  EXPECT_EQ(m_results, std::vector{EchoTestStatus::kInconclusive});
  EXPECT_EQ(m_test->getEchoTestState(), Stage::kIdle);
}

TEST_F(EchoTestTest, WhatItsThreadsHaveQueuedIsDroppedByAStopAndByItsEnd) {
  for (const Stage stage : {Stage::kNoise, Stage::kResidual}) {
    ASSERT_EQ(Start(), EchoTestErrno::kSuccess);
    ASSERT_TRUE(ReachesStage(stage));
    EXPECT_EQ(m_test->stopEchoTest(), EchoTestErrno::kSuccess);
    DrainMainQueue();
    EXPECT_EQ(m_test->getEchoTestState(), Stage::kIdle);
  }

  // Set up afresh, and destroyed, while the microphone is heard.
  m_test->initManager(m_sound.Home().Path(), 0);
  ASSERT_EQ(Start(), EchoTestErrno::kSuccess);
  ASSERT_TRUE(ReachesStage(Stage::kNoise));
  m_test->initManager(m_sound.Home().Path(), 0);
  EXPECT_EQ(m_test->getEchoTestState(), Stage::kIdle);
  ASSERT_EQ(Start(), EchoTestErrno::kSuccess);
  ASSERT_TRUE(ReachesStage(Stage::kNoise));
  m_test.reset();
  DrainMainQueue();
  EXPECT_EQ(m_results, std::vector<EchoTestStatus>{});
}

TEST_F(EchoTestTest, EndsInconclusivelyWhenTheDetectorHasNoMemory) {
  g_detectorMemoryShort = true;
  ASSERT_EQ(Start(), EchoTestErrno::kSuccess);
  ASSERT_TRUE(RunLoopUntil([&] { return !m_results.empty(); }));
  g_detectorMemoryShort = false;
  DrainMainQueue();
  EXPECT_EQ(m_results, std::vector{EchoTestStatus::kInconclusive});
  EXPECT_EQ(m_test->getEchoTestState(), Stage::kIdle);
}

}  // namespace
}  // namespace HALVORAN_ECHOTEST
