#include <gtest/gtest.h>

#include <atomic>

#include "libs/halvoran-screencapture/src/ScreenShare.h"
#include "libs/halvoran-screencapture/src/TaskQueue.h"
#include "libs/halvoran-screencapture/tests/ShareFixture.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

/// A border that is nowhere on screen.
class HiddenBorder final : public ScreenSharePromptWindow {
 public:
  bool OpenWindow() override { return true; }
  void ShowWindow() override { ++m_shown; }
  void HideWindow() override {}
  void CloseWindow() override {}
  std::optional<Rect> GetCaptureRect() override { return Rect{}; }
  WindowId GetWindowID() override { return 0; }

 private:
  int m_shown = 0;
};

/// Captures nothing; at the tick after `raise` is set, it asks for its border to be raised, as a desktop
/// share does when a window comes over it.
class RaisingSource final : public ShareSource {
 public:
  using FrameBuffer = CGImageFrameVImage;

  RaisingSource(ScreenShare& share, std::atomic<bool>& raise, std::atomic<bool>& raised)
      : m_share(share), m_raise(raise), m_raised(raised) {}

  void captureFrame() override {
    if (!m_raise.exchange(false)) return;
    m_share.showPromptWindowUnlessPaused();
    m_raised = true;
  }
  bool openPromptWindow() override {
    m_share.installPromptWindow(std::make_unique<HiddenBorder>());
    return true;
  }
  void closePromptWindow() override { m_share.dropPromptWindow(); }

 private:
  ScreenShare& m_share;
  std::atomic<bool>& m_raise;
  std::atomic<bool>& m_raised;
};

TEST(ScreenShare, LeavesTheRestOfABatchAloneOnceATaskOfTheBatchHasDestroyedIt) {
  std::atomic<bool> raise = false;
  std::atomic<bool> raised = false;
  Recorder recorder;
  auto share = ScreenShare::Create<RaisingSource>(raise, raised);
  ASSERT_TRUE(share->Start(&recorder));

  // The share's end, as its capture thread queues it, and then a raise of its border in the same batch.
  TaskQueue& tasks = TaskQueue::GetInstance();
  ASSERT_TRUE(tasks.AddAsyncTaskToMainThread([&] { share.reset(); }));
  raise = true;
  ASSERT_TRUE(WaitFor([&] { return raised.load(); }));
  tasks.RunTask();
  EXPECT_EQ(share, nullptr);
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
