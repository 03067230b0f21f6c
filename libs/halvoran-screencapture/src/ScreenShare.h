#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "libs/halvoran-screencapture/src/CGImageFrame.h"
#include "libs/halvoran-screencapture/src/ScreenCapture.h"
#include "libs/halvoran-screencapture/src/ScreenSharePromptWindow.h"
#include "libs/halvoran-screencapture/src/ShareSource.h"
#include "platform/base/include/Mutex.h"
#include "platform/desktop/include/Images.h"

namespace HALVORAN_SCREENCAPTURE {

/// The capture loop that every share has: its state, its border, and a thread that captures at the set rate
/// and hands each picture to the listener. While there is no new picture, the last one is repeated every two
/// seconds. What is captured comes from the share's source, which the loop owns.
///
/// The main thread calls the public operations, but for those marked for the source.
class ScreenShare final {
 public:
  using ShareListener = ScreenCapture::ShareListener;
  using ResolutionLimit = ScreenCapture::ScreenFrameResolutionLimit;
  enum class CaptureState : int32_t { Idle = 0, Sharing = 1, Paused = 2, Stopping = 3 };

  /// A share of `Source`, made with `args` after the loop. Its frame buffer is a `Source::FrameBuffer`.
  template <typename Source, typename... Args>
  static std::unique_ptr<ScreenShare> Create(Args&&... args) {
    std::unique_ptr<ScreenShare> share(new ScreenShare(std::make_unique<typename Source::FrameBuffer>()));
    share->m_source = std::make_unique<Source>(*share, std::forward<Args>(args)...);
    return share;
  }

  /// Stops a running share before its source goes.
  ~ScreenShare();

  /// Fails when the border cannot be opened.
  bool Start(ShareListener* listener) EXCLUDES(m_mutex);
  /// Closes the main-thread task queue while it waits for the capture that is under way, and cancels what
  /// was queued, so that the capture thread waits for nothing and nothing of this share runs later. (A
  /// stop that a task makes leaves the rest of its batch to run: the share's tasks hold it weakly.)
  void Stop() EXCLUDES(m_mutex);

  /// A paused share hides its border and only repeats its last picture. The capture thread takes either as
  /// a step between two ticks: a tick under way finishes as it began.
  void Pause();
  void Resume();

  int GetFPS() const;
  /// At least 1.
  void SetFPS(int fps);
  /// A limit with a zero side is ignored.
  void SetCaptureFrameResolutionLimit(const ResolutionLimit& limit) EXCLUDES(m_mutex);
  void ShowCursor(bool show);

  /// How long the loop sleeps after an iteration: the rest of the interval, but never so little that it
  /// spins.
  static int64_t SleepAfterMs(int64_t elapsedMs, int fps);

  // For the source.

  /// Capture thread. The state of the tick under way.
  CaptureState TickState() const { return m_tickState; }
  /// From the start of one tick to the next.
  std::chrono::milliseconds TickInterval() const { return std::chrono::milliseconds(1000 / m_fps); }
  ShareListener& Listener() const { return *m_listener; }
  /// Replaced on the main thread, only while the capture thread waits for it or does not run.
  ScreenSharePromptWindow& PromptWindow() const { return *m_promptWindow; }
  bool HasPromptWindow() const { return m_promptWindow != nullptr; }

  /// Main thread. The share's border is an ignored window from the one to the other.
  void installPromptWindow(std::unique_ptr<ScreenSharePromptWindow> window);
  void dropPromptWindow();

  /// Capture thread. Has the main thread show the border, unless the share is paused by then.
  void showPromptWindowUnlessPaused();

  /// Capture thread. Takes an image, fits it into the limit, adds the cursor and hands it on.
  /// `captureRect` is the place of the image, and is read once that has been taken.
  void publish(const std::function<Image()>& takeImage, const Rect& captureRect) EXCLUDES(m_mutex);

 private:
  /// Sums over the time since they were last logged; the costs in milliseconds.
  struct Statistics {
    int64_t framesPublished = 0;
    int64_t captureFrameCost = 0;
    int64_t getImageCost = 0;
    int64_t drawImageCost = 0;
    int64_t totalCost = 0;
  };

  explicit ScreenShare(std::unique_ptr<CGImageFrame> frameBuffer);

  void stopIfRunning() EXCLUDES(m_mutex);
  void captureTask() EXCLUDES(m_mutex);
  /// Takes a pause or a resume that the main thread asked for.
  void takeStateStep();
  bool drawFrame(const Image& image, const Rect& captureRect, const FrameChanges& imageChanges)
      EXCLUDES(m_mutex);
  /// Puts the image into the frame buffer, scaled to `target`. A scaled picture whose image has not changed
  /// is kept, and only loses its cursor.
  bool fillFrame(const Image& image, Size target, const FrameChanges& imageChanges);
  void onScreenFrame(bool isNew);
  void logStatistics();
  ResolutionLimit resolutionLimit() const EXCLUDES(m_mutex);

  std::atomic<int> m_fps = 5;
  std::atomic<bool> m_showCursor = true;

  std::atomic<CaptureState> m_state = CaptureState::Idle;
  CaptureState m_tickState = CaptureState::Idle;  ///< The capture thread's own.
  std::unique_ptr<ScreenSharePromptWindow> m_promptWindow;
  ShareListener* m_listener = nullptr;

  /// Guards the limit, and the change to `kStopping` that the capture thread waits for.
  mutable platform::Mutex m_mutex;
  std::condition_variable m_stopRequested;
  ResolutionLimit m_resolutionLimit GUARDED_BY(m_mutex);
  std::thread m_captureThread;

  // The capture thread's own.
  const std::unique_ptr<CGImageFrame> m_frameBuffer;
  uint64_t m_lastFrameTime = 0;  ///< Of the last hand-over, new or repeated; 0 before the first.
  uint64_t m_lastNewFrameTime = 0;
  FrameChanges m_unsentChanges;     ///< Where the frame buffer differs from the picture handed on last.
  Rect m_cursorPart;                ///< Where the cursor has been drawn into the frame buffer.
  bool m_holdsScaledImage = false;  ///< Whether the frame buffer is the last image, scaled and whole.
  bool m_isFrameCurrent = false;    ///< Whether the frame buffer shows the last image with its pointer.
  std::optional<platform::desktop::Cursor> m_drawnCursor;  ///< The pointer that the frame buffer shows.
  Statistics m_statistics;

  /// What the share's main-thread tasks hold, weakly, so that one that outlasts the share does nothing. It
  /// owns nothing (the share's owner does) and keeps nothing alive while a task runs: it is sound only
  /// because the share is destroyed on the main thread and its tasks lock it there, so that no task can run
  /// meanwhile.
  const std::shared_ptr<ScreenShare> m_mainThreadSelf{this, [](ScreenShare* /*share*/) {}};

  /// Last, so that it goes first, once the destructor has ended the thread that calls it.
  std::unique_ptr<ShareSource> m_source;
};

}  // namespace HALVORAN_SCREENCAPTURE
