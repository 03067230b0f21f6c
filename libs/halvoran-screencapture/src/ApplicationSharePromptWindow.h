#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "libs/halvoran-screencapture/src/ScreenSharePromptWindow.h"

namespace HALVORAN_SCREENCAPTURE {

/// The border just outside a shared window, and the watch over that window, which runs whenever the capture
/// thread asks for the capture rectangle.
class ApplicationSharePromptWindow final : public ScreenSharePromptWindow {
 public:
  /// Called on the capture thread.
  class WindowListener {
   public:
    virtual void OnOffScreen() = 0;
    virtual void OnNotOnActiveDesktop() = 0;
    virtual void OnClosed() = 0;
    virtual void OnMoving() = 0;
    /// The window is on screen and has kept still for a moment.
    virtual void OnRecoverNormal() = 0;

   protected:
    ~WindowListener() = default;
  };

  explicit ApplicationSharePromptWindow(WindowId windowId);
  ~ApplicationSharePromptWindow() override;

  /// Before the first `GetCaptureRect`.
  void SetWindowListener(WindowListener* listener);

  /// Also brings the shared window to the front.
  bool OpenWindow() override;
  /// These two may be called on the capture thread as well, and take effect at the next tick.
  void ShowWindow() override;
  void HideWindow() override;
  void CloseWindow() override;
  /// The part of the window that lies on its display.
  std::optional<Rect> GetCaptureRect() override;
  WindowId GetWindowID() override;

 private:
  enum class AppWindowState { kUnknown = 0, kNormal = 1, kMoving = 2, kOffScreen = 3, kClosed = 4 };

  /// What the queued tasks work on. They hold it weakly, so one that outlasts the border does nothing.
  struct AppWindow {
    std::unique_ptr<platform::desktop::BorderWindow> border;
    WindowId sharedWindow = 0;
    bool hidden = false;
  };

  void watchAppWindow();
  void onBoundsChanged();
  void onBoundsSteady();
  void changeAppWindowState(AppWindowState state);

  bool updateAppWindowRect();
  void setAppWindowRect(const Rect& rect);
  void updateActiveDesktop();
  Rect getPromptWindowFrame() const;
  bool makeAppWindowFrontmost() const;

  void setPromptWindowFrame(const Rect& frame);
  void followAppWindow();
  void hidePromptWindow();
  void queueForBorder(std::function<void(AppWindow&)> task);

  const WindowId m_windowId;
  WindowListener* m_windowListener = nullptr;
  std::shared_ptr<AppWindow> m_appWindow;  ///< Set and reset only while no capture is under way.

  AppWindowState m_appWindowState = AppWindowState::kUnknown;
  int64_t m_movingStartTime = 0;
  /// Set while a window that had no display at the start settles on one. Nothing moved, so nothing pauses.
  bool m_isFindingDisplay = false;

  /// Held by the watch to write the two rectangles, and by `ShowWindow` to read them.
  mutable std::mutex m_rectMutex;
  Rect m_appWindowRect;  ///< All zero while the window is off screen or closed.
  Rect m_activeDesktopRect;
};

}  // namespace HALVORAN_SCREENCAPTURE
