/*
 * Declares the object behind the public interface, which holds the share, the caller's listener
 * and the settings that outlast a share. The operations run on the main thread, while the
 * overrides are mostly entered from the share's capture thread. The listener base is private, so
 * only this class can pass itself to a share as its listener.
 */
#pragma once

#include <memory>
#include <vector>

#include "libs/halvoran-screencapture/src/ScreenCapture.h"
#include "libs/halvoran-screencapture/src/ScreenShare.h"

namespace HALVORAN_SCREENCAPTURE {

/// The initialised capture module; `ScreenCapture` documents its operations. It listens to the running share
/// and relays what that reports to the caller's listener.
class ScreenCaptureImpl final : private ScreenCapture::ShareListener {
 public:
  using ShareListener = ScreenCapture::ShareListener;
  using Thumbnails = ScreenCapture::Thumbnails;

  ScreenCaptureImpl();
  ~ScreenCaptureImpl() override;

  // Runs the tasks that the capture thread has queued, among them the one that ends a share whose
  // subject has gone.
  void Tick();

  void GetDesktopList(std::vector<ScreenCapture::DesktopInfo>& list);
  void GetWindowList(std::vector<ScreenCapture::WindowInfo>& list);

  bool ShareDesktop(int displayId, ShareListener* listener);
  bool ShareWindow(int windowId, ShareListener* listener);
  bool ShareRect();
  void SharePause();
  void ShareResume();
  void ShareStop();
  // Stays true while the share is paused, and until ShareStop has run after the shared thing has
  // gone.
  bool IsSharing() const { return m_share != nullptr; }

  int GetCurrentCaptureFPS() const;
  void SetCaptureFPS(int fps);
  void SetCaptureFrameResolutionLimit(const ScreenCapture::ScreenFrameResolutionLimit& limit);
  void ShowCursor(bool show);

  std::string GetDesktopThumbnail(int displayId, int width, int height);
  void GetDesktopThumbnailAll(int width, int height, Thumbnails& thumbnails) const;
  void GetDesktopThumbnailAllAsync(int width, int height, ScreenCapture::ThumbnailsCallback callback) const;
  std::string GetWindowThumbnail(int windowId, int width, int height);
  void GetWindowThumbnailAll(int width, int height, Thumbnails& thumbnails) const;
  void GetWindowThumbnailAllAsync(int width, int height, ScreenCapture::ThumbnailsCallback callback) const;
  std::string GetWindowIcon(int windowId);

  void AddIgnoreWindow(const ScreenCapture::IgnoredWindow& rule);
  void RemoveIgnoreWindow(const ScreenCapture::IgnoredWindow& rule);
  void ClearIgnoreWindow();
  void SetIgnoreWindow(const std::vector<ScreenCapture::IgnoredWindow>& rules);

 private:
  // Capture thread.
  void OnStart() override;
  void OnPause(SHARE_PAUSE_CAUSE cause) override;
  void OnResume() override;
  void OnStop() override;
  void OnFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data) override;
  void OnChangedFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data,
                      std::span<const Rect> changed) override;

  // Logs an error when it refuses, so its callers just return false.
  bool canStartShare() const;
  // Takes over the share and destroys it when it does not start.
  bool startShare(std::unique_ptr<ScreenShare> share, ShareListener* listener);

  // Copies of the last lists handed to the caller, with the ids and handles that the thumbnails
  // are taken by.
  std::vector<ScreenCapture::DesktopInfo> m_desktops;
  std::vector<ScreenCapture::WindowInfo> m_windows;
  // Set exactly from a successful start to the end of ShareStop.
  std::unique_ptr<ScreenShare> m_share;
  ShareListener* m_listener = nullptr;  ///< Changes only while there is no capture thread to read it.
  // At least 1 at all times, because the wait between two captures is worked out by dividing by
  // it.
  int m_fps = 5;
  ScreenCapture::ScreenFrameResolutionLimit m_resolutionLimit;
};

}  // namespace HALVORAN_SCREENCAPTURE
