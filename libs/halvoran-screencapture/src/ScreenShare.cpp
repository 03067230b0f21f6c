/*
 * Runs one share: a capture thread takes pictures at the set rate, draws them with the pointer
 * into one frame buffer and hands that to the listener. The main thread starts, pauses and stops
 * it through m_state, which the capture thread copies into m_tickState at the start of each turn.
 * A picture goes from publish through drawFrame and fillFrame to onScreenFrame, and the parts that
 * changed gather in m_unsentChanges until a frame is handed on. Stop must let the thread finish
 * before the border window, the listener and the share go.
 */
#include "libs/halvoran-screencapture/src/ScreenShare.h"

#include "libs/halvoran-screencapture/src/DesktopUtils.h"
#include "libs/halvoran-screencapture/src/IgnoreWindowManager.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/MouseCursorComposer.h"
#include "libs/halvoran-screencapture/src/TaskQueue.h"
#include "platform/base/include/Clock.h"
#include "platform/base/include/ThreadName.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

// After more than this long without a frame the last one is handed on again, also during a pause.
constexpr uint64_t kRepeatAfterMs = 2000;
// Even a capture that takes longer than its share of the second is followed by this much rest.
constexpr int64_t kMinSleepMs = 10;

/// Adds the milliseconds of its life to a sum.
class CostMeter {
 public:
  explicit CostMeter(int64_t& sum) : m_sum(sum) {}
  // Added on destruction, so that a function which returns early is measured as well. The sum is
  // held by reference and must outlive the meter.
  ~CostMeter() { m_sum += platform::MonotonicMs() - m_startMs; }
  CostMeter(const CostMeter&) = delete;
  CostMeter& operator=(const CostMeter&) = delete;

 private:
  int64_t& m_sum;
  const int64_t m_startMs = platform::MonotonicMs();
};

void LogLimit(const ScreenShare::ResolutionLimit& limit) {
  kLog.Info("current capture resolution limit, maxWidth:{}, maxHeight:{}, scaleMode:{}", limit.maxWidth,
            limit.maxHeight, limit.scaleMode);
}

}  // namespace

ScreenShare::ScreenShare(std::unique_ptr<CGImageFrame> frameBuffer) : m_frameBuffer(std::move(frameBuffer)) {
  const auto scope = kLog.Scope("ScreenShare::ScreenShare()");
  std::vector<ScreenCapture::DesktopInfo> displays;
  DesktopUtils::GetDesktopList(displays, false);
  for (size_t index = 0; const ScreenCapture::DesktopInfo& display : displays) {
    kLog.Info("desktop {} info: id:{}, primary:{}, x:{}, y:{}, width:{}, height:{}", index++, display.handle,
              display.primary, display.x, display.y, display.width, display.height);
  }
}

ScreenShare::~ScreenShare() {
  platform::main_queue::RequireMainThread();  // where the tasks lock m_mainThreadSelf, so that none runs
                                              // meanwhile
  const auto scope = kLog.Scope("virtual ScreenShare::~ScreenShare()");
  // Does nothing for a share that never started or was already stopped, so Stop's warnings are not
  // logged for those.
  stopIfRunning();
}

bool ScreenShare::Start(ShareListener* listener) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("bool ScreenShare::Start(ScreenShare::ShareListener *)");
  if (m_state != CaptureState::Idle) {
    kLog.Error("start fail, was sharing");
    return false;
  }
  // A failure here leaves the state Idle, so Start may be tried again. On success m_promptWindow
  // must be set, since the next log line reads its id.
  if (!m_source->openPromptWindow()) {
    kLog.Error("open prompt window fail");
    return false;
  }
  kLog.Info("open prompt window success, id:{}", m_promptWindow->GetWindowID());
  // The listener and both states are set before the thread is created, which makes them visible to
  // it without a lock.
  m_listener = listener;
  m_state = CaptureState::Sharing;
  m_tickState = CaptureState::Sharing;
  m_captureThread = std::thread(&ScreenShare::captureTask, this);
  return true;
}

void ScreenShare::Stop() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void ScreenShare::Stop()");
  if (m_state == CaptureState::Idle) return kLog.Warning("was not sharing");
  if (m_state == CaptureState::Stopping) return kLog.Warning("was stopping");
  {
    // The capture thread tests the state under this mutex before it waits. Without the lock, the
    // change and the notification could fall between its test and its wait, and it would sleep out
    // its time.
    const platform::MutexLock lock(m_mutex);
    m_state = CaptureState::Stopping;
  }
  m_stopRequested.notify_one();
  // A capture thread that waits for the main thread is released, and what it queued for this share is
  // dropped, before the share goes.
  TaskQueue& tasks = TaskQueue::GetInstance();
  // Adding is refused before the queue is emptied, so that nothing slips in between. The refusal
  // also tells ScreenCaptureImpl::OnStop that the caller is already stopping the share.
  tasks.DisableAddTask();
  tasks.CancelAllTask();
  // From here on no listener call can come from the capture thread, so the border and the listener
  // can be let go.
  if (m_captureThread.joinable()) m_captureThread.join();
  m_source->closePromptWindow();
  // Emptied once more before adding is allowed again, so that the next share does not meet tasks
  // of this one.
  tasks.CancelAllTask();
  tasks.EnableAddTask();
  m_listener = nullptr;
  m_state = CaptureState::Idle;
}

void ScreenShare::stopIfRunning() {
  if (m_state == CaptureState::Sharing || m_state == CaptureState::Paused) Stop();
}

void ScreenShare::Pause() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void ScreenShare::Pause()");
  if (m_state != CaptureState::Sharing) return kLog.Warning("was not sharing");
  // The capture thread is not woken for this. It sees the pause at its next turn, so a picture
  // that it is working on may still be handed on.
  m_state = CaptureState::Paused;
  m_promptWindow->HideWindow();
}

void ScreenShare::Resume() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void ScreenShare::Resume()");
  if (m_state != CaptureState::Paused) return kLog.Warning("was not pausing");
  m_state = CaptureState::Sharing;
  m_promptWindow->ShowWindow();
}

int ScreenShare::GetFPS() const {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("int ScreenShare::GetFPS()");
  return m_fps;
}

void ScreenShare::SetFPS(int fps) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void ScreenShare::SetFPS(int)");
  // Must be at least 1, as SleepAfterMs divides by it. A wait that has begun keeps its old length,
  // and the new rate counts from the next one.
  m_fps = fps;
  kLog.Info("current capture fps:{}", fps);
}

void ScreenShare::SetCaptureFrameResolutionLimit(const ResolutionLimit& limit) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope(
      "void ScreenShare::SetCaptureFrameResolutionLimit(const ScreenCapture::ScreenFrameResolutionLimit &)");
  // A limit with a zero side is ignored and the former one stays in force.
  if (limit.maxWidth == 0 || limit.maxHeight == 0) return;
  LogLimit(limit);
  // The limit is several fields that the capture thread reads together, so the lock keeps it from
  // seeing half of an old limit and half of a new one.
  const platform::MutexLock lock(m_mutex);
  m_resolutionLimit = limit;
}

ScreenShare::ResolutionLimit ScreenShare::resolutionLimit() const {
  // Answers a copy, so the caller can work with one consistent limit after the lock is released.
  const platform::MutexLock lock(m_mutex);
  return m_resolutionLimit;
}

void ScreenShare::ShowCursor(bool show) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("void ScreenShare::ShowCursor(bool)");
  m_showCursor = show;
  kLog.Info("current show cursor:{}", show);
}

void ScreenShare::showPromptWindowUnlessPaused() {
  // The main thread also pauses, so the state that it finds there is the one that holds. An earlier task
  // of the same batch may have ended the share.
  TaskQueue::GetInstance().AddAsyncTaskToMainThread([weak = std::weak_ptr(m_mainThreadSelf)] {
    platform::main_queue::RequireMainThread();  // what m_mainThreadSelf's soundness rests on
    const std::shared_ptr<ScreenShare> share = weak.lock();
    // Tested when the task runs and not when it was queued, because the state may have changed and
    // the border may have been dropped in between.
    if (share && share->m_state == CaptureState::Sharing && share->m_promptWindow) {
      share->m_promptWindow->ShowWindow();
    }
  });
}

void ScreenShare::installPromptWindow(std::unique_ptr<ScreenSharePromptWindow> window) {
  platform::main_queue::RequireMainThread();
  m_promptWindow = std::move(window);
  // The border lies on the screen that is being captured, so it gets an ignore rule. An id of 0
  // means that there is no window to name in one.
  if (const WindowId id = m_promptWindow->GetWindowID()) {
    IgnoreWindowManager::GetInstance().AddIgnoreWindowByHandle(id);
  }
  // The user may have paused while the switch to this border was queued.
  if (m_state == CaptureState::Paused) m_promptWindow->HideWindow();
}

void ScreenShare::dropPromptWindow() {
  platform::main_queue::RequireMainThread();
  if (!m_promptWindow) return kLog.Warning("prompt window is not exist");
  kLog.Info("close prompt window");
  // The rule is found by the window's id, so it goes while the window still exists to tell it.
  IgnoreWindowManager::GetInstance().RemoveIgnoreWindowByHandle(m_promptWindow->GetWindowID());
  m_promptWindow->CloseWindow();
  m_promptWindow.reset();
}

// The rest of the turn's time after the work is done. At 5 frames a second a turn has 200 ms:
// after 30 ms of work the wait is 170 ms, and after 250 ms it would be -50, so it becomes 10. The
// rate must not be 0.
int64_t ScreenShare::SleepAfterMs(int64_t elapsedMs, int fps) {
  return std::max(1000 / fps - elapsedMs, kMinSleepMs);
}

void ScreenShare::captureTask() {
  const auto scope = kLog.Scope("void ScreenShare::captureTask()");
  platform::SetThreadName("screen-capture");
  m_unsentChanges = FrameChanges::Whole();  // The listener may have seen pictures of another share.
  kLog.Info("current capture fps:{}", m_fps.load());
  LogLimit(resolutionLimit());

  // The state is taken once before each turn, so one turn works with one state throughout, and a
  // stop ends the loop before another capture begins.
  for (takeStateStep(); m_tickState != CaptureState::Stopping; takeStateStep()) {
    const int64_t startMs = platform::MonotonicMs();
    // A paused share skips the capture only. The loop goes on, so that the last frame is still
    // repeated and a stop is noticed.
    if (m_tickState != CaptureState::Paused) {
      const CostMeter meter(m_statistics.captureFrameCost);
      m_source->captureFrame();
    }
    // Unsigned, so that a clock which was set back counts as time gone by.
    if (m_lastFrameTime != 0 && platform::WallClockMs() - m_lastFrameTime > kRepeatAfterMs) {
      onScreenFrame(false);
    }
    // Covers the capture and a repeat, and is taken off the wait so that the rate holds.
    const int64_t elapsedMs = platform::MonotonicMs() - startMs;
    m_statistics.totalCost += elapsedMs;
    logStatistics();

    platform::MutexLock lock(m_mutex);
    // The mutex is released while waiting. The condition is tested before the first sleep and
    // after each wake-up, so an earlier stop is not missed and a stray wake-up does not shorten
    // the wait.
    lock.WaitFor(m_stopRequested, std::chrono::milliseconds(SleepAfterMs(elapsedMs, m_fps)),
                 [this] { return m_state == CaptureState::Stopping; });
  }
}

void ScreenShare::takeStateStep() { m_tickState = m_state; }

// Gets one picture and hands it on if it could be drawn. When there is no picture or the drawing
// fails, the listener gets nothing now, and the repeat in captureTask sends the buffer again later
// if it holds data.
void ScreenShare::publish(const std::function<Image()>& takeImage, const Rect& captureRect) {
  // The call is wrapped so that the meter ends with it and the drawing is not counted as getting
  // the image.
  const Image image = [&] {
    const CostMeter meter(m_statistics.getImageCost);
    return takeImage();
  }();
  if (!image) {
    if (static Throttle throttle; throttle.Admit()) kLog.Error("CGWindowListCreateImage return null");
    return;
  }
  if (drawFrame(image, captureRect, m_source->imageChanges())) onScreenFrame(true);
}

// Brings the frame buffer up to date with the image and the pointer, and answers whether it may be
// handed on.
bool ScreenShare::drawFrame(const Image& image, const Rect& captureRect, const FrameChanges& imageChanges) {
  const CostMeter meter(m_statistics.drawImageCost);
  const ResolutionLimit limit = resolutionLimit();
  const Size target =
      limit.scaleMode == 0 ? FitWithin(captureRect.GetSize(), limit.maxWidth, limit.maxHeight) : Size{};
  // Read once per picture, so that the pointer compared with the last one is also the pointer that
  // is drawn.
  std::optional<platform::desktop::Cursor> cursor;
  if (m_showCursor) cursor = platform::desktop::CurrentCursor();
  // When neither the image nor the pointer has changed, the frame already shows what it would be drawn to
  // show, and is handed on again with no change.
  const bool isSameCursor = m_drawnCursor && cursor
                                ? MouseCursorComposer::IsSameCursor(*m_drawnCursor, *cursor)
                                : !m_drawnCursor && !m_showCursor;
  // The pointer counts as unchanged when the drawn one and the present one are alike, or when none
  // was drawn and none is wanted. One that is wanted but could not be read does not, so that the
  // failure is met again below. The size is compared too, since a new limit calls for a new frame
  // even if the image stands still.
  if (m_isFrameCurrent && imageChanges.IsEmpty() && isSameCursor &&
      target == Size{m_frameBuffer->GetWidth(), m_frameBuffer->GetHeight()}) {
    return true;
  }
  // Withdrawn before the drawing starts, so that after a failure on the way the next picture is
  // not taken for one that is already drawn.
  m_isFrameCurrent = false;
  m_drawnCursor.reset();
  if (!fillFrame(image, target, imageChanges)) {
    if (static Throttle throttle; throttle.Admit()) kLog.Error("m_frameBuffer DrawImage fail");
    return false;
  }
  if (m_showCursor) {
    const auto part = MouseCursorComposer::ComposeCursor(*m_frameBuffer, captureRect, cursor);
    if (!part) {
      if (static Throttle throttle; throttle.Admit()) kLog.Error("MouseCursorComposer::ComposeCursor fail");
      return false;
    }
    // Unless it was scaled, the frame is the image itself, which gets back what was under the cursor before
    // its capturer may draw into it again.
    m_cursorPart = *part;
    // The pointer's place differs from the bare image, so the listener has to be told of it even
    // when the image did not change.
    m_unsentChanges.Add(*part);
    // Moved only now, since ComposeCursor still needed it.
    m_drawnCursor = std::move(cursor);
  }
  m_isFrameCurrent = true;
  return true;
}

// Puts the image without a pointer into the buffer and notes which parts differ from before. The
// notes add up over calls, so when the pointer then fails to draw, the next frame handed on still
// reports these changes.
bool ScreenShare::fillFrame(const Image& image, Size target, const FrameChanges& imageChanges) {
  const Size before{m_frameBuffer->GetWidth(), m_frameBuffer->GetHeight()};
  m_unsentChanges.Add(std::exchange(m_cursorPart, {}));  // The new picture shows what was under it.
  // Only the pointer has changed here. A scaled frame is the buffer's own copy, so putting back
  // what lay under the old pointer is enough and the scaling is saved.
  if (m_holdsScaledImage && target == before && imageChanges.IsEmpty()) {
    m_frameBuffer->GetBitmapBuffer().Restore();
    return true;
  }
  // False until the new image is in, so that a failure cannot lead to the shortcut above at the
  // next call.
  m_holdsScaledImage = false;
  if (!m_frameBuffer->InitWithCGImage(image, target)) {
    // Whatever is left in the buffer, the image's changes are lost on it.
    m_unsentChanges = FrameChanges::Whole();
    return false;
  }
  // Equal sizes mean that nothing was scaled. Then the shortcut is not used and the next image is
  // set up anew.
  m_holdsScaledImage = image.GetSize() != target;
  // Scaling blends each pixel with its neighbours, so a change reaches a little further.
  constexpr int kFilterReach = 4;
  // The parts are given in the image's pixels and are needed in the frame's. With another size
  // than before, say 1280 by 720 after 1920 by 1080, they say nothing about the listener's last
  // frame, so the whole frame counts as changed.
  m_unsentChanges.Add(target == before ? imageChanges.Scaled(image.GetSize(), target, kFilterReach)
                                       : FrameChanges::Whole());
  return true;
}

void ScreenShare::onScreenFrame(bool isNew) {
  const DesktopFrame& frame = *m_frameBuffer;
  // Leaves before the changes are taken, so they wait for the first frame that has data.
  if (!frame.GetData()) return;
  m_lastFrameTime = platform::WallClockMs();
  // Takes the gathered changes and leaves none behind, so a repeat without new drawing reports no
  // changed part. They are cut to the frame, within which a listener may use them as pixel
  // positions.
  const std::vector<Rect> changed =
      std::exchange(m_unsentChanges, {}).Within({frame.GetWidth(), frame.GetHeight()});
  if (m_listener) {
    m_listener->OnChangedFrame(m_lastFrameTime, frame.GetWidth(), frame.GetHeight(), frame.GetData(),
                               changed);
  }
  ++m_statistics.framesPublished;
  // A repeat does not move this time, so the log line shows when the last picture was drawn rather
  // than when it was last sent.
  if (isNew) m_lastNewFrameTime = m_lastFrameTime;
  if (static Throttle throttle; throttle.Admit()) {
    kLog.Info("OnScreenFrame, width:{}, height:{}, timestamp:{}", frame.GetWidth(), frame.GetHeight(),
              m_lastNewFrameTime);
  }
}

void ScreenShare::logStatistics() {
  if (static Throttle throttle; !throttle.Admit()) return;
  // Taking the sums also sets them back to zero, so each report covers the time since the one
  // before.
  const Statistics sums = std::exchange(m_statistics, {});
  kLog.Info("total frames published:{}", sums.framesPublished);
  kLog.Info("total time capture frame costed:{}", sums.captureFrameCost);
  kLog.Info("total time get image costed:{}", sums.getImageCost);
  kLog.Info("total time draw image costed:{}", sums.drawImageCost);
  kLog.Info("total time costed:{}", sums.totalCost);
}

}  // namespace HALVORAN_SCREENCAPTURE
