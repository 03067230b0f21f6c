#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "libs/halvoran-screencapture/src/CGImageFrame.h"
#include "libs/halvoran-screencapture/src/ScreenCapture.h"
#include "libs/halvoran-screencapture/src/ScreenSharePromptWindow.h"

namespace HALVORAN_SCREENCAPTURE {

/// What every share has: its state, its border, and a thread that captures at the set rate and hands each
/// picture to the listener. While there is no new picture, the last one is repeated every two seconds.
///
/// The main thread calls the public operations. A subclass begins its destructor with `stopIfRunning`.
class ScreenShare {
 public:
  using ShareListener = ScreenCapture::ShareListener;
  using ResolutionLimit = ScreenCapture::ScreenFrameResolutionLimit;

  virtual ~ScreenShare();

  /// Fails when the border cannot be opened.
  bool Start(ShareListener* listener);
  /// Waits for the capture that is under way.
  void Stop();

  /// A paused share hides its border and only repeats its last picture.
  void Pause();
  void Resume();

  int GetFPS() const;
  /// At least 1.
  void SetFPS(int fps);
  /// A limit with a zero side is ignored.
  void SetCaptureFrameResolutionLimit(const ResolutionLimit& limit);
  void ShowCursor(bool show);

  /// How long the loop sleeps after an iteration: the rest of the interval, but never so little that it
  /// spins.
  static int64_t SleepAfterMs(int64_t elapsedMs, int fps);

 protected:
  enum class CaptureState { kIdle, kSharing, kPaused, kStopping };

  explicit ScreenShare(std::unique_ptr<CGImageFrame> frameBuffer);

  /// Capture thread, at every tick unless paused. It reports the share's end and never calls `Stop`.
  virtual void captureFrame() = 0;
  /// Main thread, before the capture thread starts and after it has ended.
  virtual bool openPromptWindow() = 0;
  virtual void closePromptWindow() = 0;

  void stopIfRunning();

  /// Main thread. The share's border is an ignored window from the one to the other.
  void installPromptWindow(std::unique_ptr<ScreenSharePromptWindow> window);
  void dropPromptWindow();

  /// Capture thread, when the cursor has been drawn over `part` of the image that was taken last.
  virtual void onImageOverdrawn(const Rect& /*part*/) {}

  /// Capture thread. Takes an image, fits it into the limit, adds the cursor and hands it on.
  /// `captureRect` is the place of the image, and is read once that has been taken.
  void publish(const std::function<Image()>& takeImage, const Rect& captureRect);

  std::atomic<CaptureState> m_state = CaptureState::kIdle;
  /// Replaced on the main thread, only while the capture thread waits for it or does not run.
  std::unique_ptr<ScreenSharePromptWindow> m_promptWindow;
  ShareListener* m_listener = nullptr;

 private:
  /// Sums over the time since they were last logged; the costs in milliseconds.
  struct Statistics {
    int64_t framesPublished = 0;
    int64_t captureFrameCost = 0;
    int64_t getImageCost = 0;
    int64_t drawImageCost = 0;
    int64_t totalCost = 0;
  };

  void captureTask();
  bool drawFrame(const Image& image, const Rect& captureRect);
  void onScreenFrame(bool isNew);
  void logStatistics();
  ResolutionLimit resolutionLimit() const;

  std::atomic<int> m_fps = 5;
  std::atomic<bool> m_showCursor = true;

  mutable std::mutex m_mutex;  ///< Guards the limit and the change to `kStopping`.
  std::condition_variable m_stopRequested;
  ResolutionLimit m_resolutionLimit;
  std::thread m_captureThread;

  // The capture thread's own.
  const std::unique_ptr<CGImageFrame> m_frameBuffer;
  uint64_t m_lastFrameTime = 0;  ///< Of the last hand-over, new or repeated; 0 before the first.
  uint64_t m_lastNewFrameTime = 0;
  Statistics m_statistics;
};

}  // namespace HALVORAN_SCREENCAPTURE
