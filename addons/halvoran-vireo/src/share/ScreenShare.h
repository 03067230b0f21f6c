#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addons/halvoran-vireo/src/Records.h"
#include "addons/halvoran-vireo/src/share/SystemAudio.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-screencapture/src/BufferYUV.h"
#include "libs/halvoran-screencapture/src/ScreenCapture.h"
#include "libs/nectra/src/Lifetime.h"

namespace HALVORAN_VIREO {

using HALVORAN_SCREENCAPTURE::BufferYUV;
using HALVORAN_SCREENCAPTURE::ScreenCapture;

/// The bridge between this addon and the capture module. It answers JavaScript's questions about displays
/// and windows, reports a share's state as "SCREEN_CAPTURE_STATUS", and hands its pictures on as I420.
/// Whether a share runs is the capture module's knowledge. Every operation is for the JavaScript thread.
///
/// A share ends for JavaScript with the call that stops it, or with its "stopped" status: no status of it is
/// delivered after that, even one that was queued before.
class ScreenShare final : public ScreenCapture::ShareListener {
 public:
  /// Lent a picture, on the capture thread; `isUnchanged` when it shows what the picture before it showed.
  using VideoFrameCallback =
      std::function<void(uint64_t timestampMs, const BufferYUV& frame, bool isUnchanged)>;

  /// Neither may be called while a share runs. Outside the two, a share has no sound and drops its pictures.
  void init(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device, VideoFrameCallback onVideoFrame,
            SystemAudio::AudioFrameCallback onAudioFrame, SystemAudio::MicrophoneQuery microphoneInUse);
  void uninit();

  /// Both answer 0, or -1 when the capture does not start. `onPublish` is called once it has; any answer of
  /// its own but 0 stops the capture again and becomes the result.
  int ShareDesktop(int desktopId, const std::function<int()>& onPublish, bool enableAudio);
  int ShareWindow(int windowId, const std::function<int()>& onPublish, bool enableAudio);
  /// Sends no event.
  void ShareStop(const std::function<void()>& onUnpublish);
  static void SharePause();
  static void ShareResume();
  static bool IsSharing();

  static bool canRecordScreen();
  static std::vector<DesktopInfo> GetDesktopList();
  static std::vector<WindowInfo> GetWindowList();

  /// Pictures are PNG data URLs.
  static std::string GetDesktopThumbnail(int id, int width, int height);
  static std::string GetWindowThumbnail(int id, int width, int height);
  static std::string GetWindowIcon(int id);
  /// Both answer 0 at once; "DESKTOP_THUMBNAIL" or "WINDOW_THUMBNAIL" follows.
  static int GetDesktopThumbnailAllAsync(int width, int height);
  static int GetWindowThumbnailAllAsync(int width, int height);

  static int GetCaptureFps();
  static void SetCaptureFps(int fps);
  /// A limit with a negative side is ignored.
  static void SetCaptureFrameResolutionLimit(const CaptureFrameResolutionLimit& limit);
  static void ShowCursor(bool show);

  static void AddIgnoreWindow(const ShareIgnoredWindow& window);
  static void RemoveIgnoreWindow(const ShareIgnoredWindow& window);
  static void ClearIgnoreWindow();

  static int setProcessTitle(const std::string& title);
  static std::string getProcessTitle();

 private:
  /// What follows the start of either kind of capture.
  int Publish(const std::function<int()>& onPublish, bool enableAudio);
  /// Before a start: the share to come has a life of its own.
  void RenewLife();
  /// Ends the running share's statuses, and stops its capture.
  void StopCapture();
  void EmitStatus(ShareStatus status, SharePauseCause cause = SharePauseCause::kNone) const;

  void OnStart() override;
  void OnPause(SHARE_PAUSE_CAUSE cause) override;
  void OnResume() override;
  void OnStop() override;
  void OnFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data) override;
  void OnChangedFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data,
                      std::span<const platform::Rect> changed) override;

  // The capture thread reads these three, which change only while there is none.
  VideoFrameCallback m_onVideoFrame;
  std::unique_ptr<SystemAudio> m_systemAudio;
  /// The life of the share that runs, or ran last; made anew at each start.
  std::shared_ptr<nectra::Lifetime> m_life = std::make_shared<nectra::Lifetime>();

  BufferYUV m_frame;  ///< The capture thread's.
};

/// Hands the capture module the rules for `window` (`IgnoreRulesFor`), to add or to remove. JavaScript
/// thread.
void addOrRemoveIgnoreWindow(const ShareIgnoredWindow& window, bool add);

inline ScreenCapture& Capture() { return *HALVORAN_COMMON::Singleton<ScreenCapture>::GetInstance(); }

}  // namespace HALVORAN_VIREO
