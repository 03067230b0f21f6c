#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/include/Geometry.h"

namespace HALVORAN_SCREENCAPTURE {

class ScreenCaptureImpl;

/// Lists the displays and windows, and shares one of them at a time as a stream of pictures.
///
/// There is one, `Singleton<ScreenCapture>`, and only the main thread calls it. Until `Initialize` every
/// operation does nothing and answers false, zero or the empty text. Positions are global, in points.
class ScreenCapture {
 public:
  struct DesktopInfo {
    int32_t id = 0;
    int32_t handle = 0;   ///< The id again.
    int32_t primary = 0;  ///< 1 for the first of the list.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  struct WindowInfo {
    int32_t id = 0;
    int32_t pid = 0;
    int32_t handle = 0;  ///< The id again.
    /// Both texts hold only code points that UTF-8 can carry.
    std::wstring application;
    std::wstring title;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  /// A rule that keeps windows out of the window list and out of shared desktops.
  struct IgnoredWindow {
    enum Type : int32_t { kByWindowId = 0, kByProcess = 1 };
    enum MatchMode : int32_t {
      kEveryWindow = 0,
      kTitleEqual = 1,
      kLayerEqual = 2,
      kLayerDifferent = 3,
      kLayerBelow = 4,
      kLayerAbove = 5,
    };

    Type type = kByWindowId;
    int64_t windowId = 0;
    /// Which windows of the process `pid` are meant.
    MatchMode matchMode = kEveryWindow;
    int32_t pid = -1;
    /// UTF-8, with a NUL unless it fills the field.
    std::array<char, 256> title{};
    int32_t layer = 0;
  };

  struct ScreenFrameResolutionLimit {
    uint64_t maxWidth = 1920;
    uint64_t maxHeight = 1080;
    /// 0 scales a larger picture down and keeps its aspect ratio. No other mode yields pictures.
    int32_t scaleMode = 0;
  };

  /// Hears about a share. What the caller brings about is reported within that call, all else on the share's
  /// capture thread.
  class ShareListener {
   public:
    enum SHARE_PAUSE_CAUSE : int32_t {
      kPausedByCaller = 2,
      kWindowOffScreen = 3,
      kWindowMoving = 4,
      kWindowNotOnActiveDesktop = 5,
    };

    virtual ~ShareListener() = default;

    virtual void OnStart() = 0;
    virtual void OnPause(SHARE_PAUSE_CAUSE cause) = 0;
    virtual void OnResume() = 0;
    /// What was shared has gone. This may repeat until the next `Tick` ends the share. `ShareStop` is not
    /// reported.
    virtual void OnStop() = 0;
    /// Packed rows of blue, green, red and alpha bytes, valid during the call. The time is the wall clock's.
    virtual void OnFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data) = 0;
    /// The same, with the parts of the frame that may differ from the frame handed on before it, in its
    /// pixels, for a listener that keeps what it made of that: the whole frame for the first one of a share
    /// and for one of another size, nothing for a repeat. By default the call above, which it replaces.
    virtual void OnChangedFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data,
                                std::span<const platform::Rect> /*changed*/) {
      OnFrame(timestampMs, width, height, data);
    }
  };

  /// Thumbnails and icons are PNG data URLs, which end after their prefix when there is no picture.
  using Thumbnails = std::map<int, std::string>;
  using ThumbnailsCallback = std::function<void(const Thumbnails&)>;

  ScreenCapture();
  ~ScreenCapture();

  /// Only the first successful call has an effect.
  bool Initialize(const char* logDir, int logVersion);
  void Uninitialize();

  /// Whether this process may record the screen: whether the displays can be pictured at all. It needs no
  /// `Initialize`.
  bool canRecordScreen();

  /// Does what the capture thread has left for the main thread. Call it at every turn of the main loop.
  void Tick();

  void GetDesktopList(std::vector<DesktopInfo>& list);
  void GetWindowList(std::vector<WindowInfo>& list);

  /// Both fail while a share runs. The listener must outlive the share.
  bool ShareDesktop(int displayId, ShareListener* listener);
  bool ShareWindow(int windowId, ShareListener* listener);
  /// Always fails: a rectangle cannot be shared.
  bool ShareRect();
  void SharePause();
  void ShareResume();
  /// No listener call is under way, or follows, when this returns.
  void ShareStop();
  bool IsSharing() const;

  /// The rate and the limit hold for the running share and for later ones.
  int GetCurrentCaptureFPS();
  void SetCaptureFPS(int fps);
  void SetCaptureFrameResolutionLimit(const ScreenFrameResolutionLimit& limit);
  /// For the running share only; each starts with the cursor shown.
  void ShowCursor(bool show);

  /// "All" means those of the last list. An asynchronous form calls back once, on a thread of its own.
  std::string GetDesktopThumbnail(int displayId, int width, int height);
  void GetDesktopThumbnailAll(int width, int height, Thumbnails& thumbnails);
  void GetDesktopThumbnailAllAsync(int width, int height, ThumbnailsCallback callback);
  std::string GetWindowThumbnail(int windowId, int width, int height);
  void GetWindowThumbnailAll(int width, int height, Thumbnails& thumbnails);
  void GetWindowThumbnailAllAsync(int width, int height, ThumbnailsCallback callback);
  std::string GetWindowIcon(int windowId);

  void AddIgnoreWindow(const IgnoredWindow& rule);
  /// Removes the rule that equals this one in every field.
  void RemoveIgnoreWindow(const IgnoredWindow& rule);
  /// Also drops the rule that keeps a running share's border out of its pictures.
  void ClearIgnoreWindow();
  /// Adds the rules to those that are held.
  void SetIgnoreWindow(const std::vector<IgnoredWindow>& rules);

 private:
  std::unique_ptr<ScreenCaptureImpl> m_impl;
};

}  // namespace HALVORAN_SCREENCAPTURE
