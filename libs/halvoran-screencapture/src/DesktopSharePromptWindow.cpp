/*
 * Keeps a border window for one display, which it looks up anew by its id whenever bounds are
 * asked for. Creating, showing, hiding and destroying the border require the main thread, while
 * the rectangle and the window id are read without that check. A null pointer stands for a closed
 * border: showing, hiding and closing then do nothing, and opening can be tried again after a
 * failure.
 */
#include "libs/halvoran-screencapture/src/DesktopSharePromptWindow.h"

#include "libs/halvoran-screencapture/src/DesktopUtils.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "platform/desktop/include/Displays.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_SCREENCAPTURE {

DesktopSharePromptWindow::DesktopSharePromptWindow(DisplayId displayID) : m_displayID(displayID) {
  const auto scope = kLog.Scope("DesktopSharePromptWindow::DesktopSharePromptWindow(CGDirectDisplayID)");
}

DesktopSharePromptWindow::~DesktopSharePromptWindow() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual DesktopSharePromptWindow::~DesktopSharePromptWindow()");
  CloseWindow();
}

bool DesktopSharePromptWindow::OpenWindow() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual bool DesktopSharePromptWindow::OpenWindow()");
  // A second call keeps the border that is there and counts as success, even if the display is no
  // longer active.
  if (m_window) {
    kLog.Warning("window is exist");
    return true;
  }
  if (!DesktopUtils::DisplayIsActive(m_displayID)) {
    kLog.Error("display is not active");
    return false;
  }

  const Rect bounds = GetCaptureRect().value_or(Rect{});
  kLog.Info("x:{}, y:{}, w:{}, h:{}", bounds.x, bounds.y, bounds.width, bounds.height);
  m_window = platform::desktop::BorderWindow::Create(bounds, kBorderStyle);
  if (!m_window) {
    kLog.Error("DesktopWindow init return null");
    return false;
  }
  m_window->ShowOnTop();
  kLog.Info("prompt window create success, winId:{}", m_window->Id());
  return true;
}

void DesktopSharePromptWindow::ShowWindow() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual void DesktopSharePromptWindow::ShowWindow()");
  if (m_window) m_window->ShowOnTop();
}

void DesktopSharePromptWindow::HideWindow() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual void DesktopSharePromptWindow::HideWindow()");
  if (m_window) m_window->Hide();
}

void DesktopSharePromptWindow::CloseWindow() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope("virtual void DesktopSharePromptWindow::CloseWindow()");
  m_window.reset();
}

std::optional<Rect> DesktopSharePromptWindow::GetCaptureRect() {
  const auto display = platform::desktop::FindDisplay(m_displayID);
  // Both branches give a Rect, so the optional is never empty and a caller cannot tell a lost
  // display by has_value(), only by the empty rectangle.
  return display ? display->bounds : Rect{};
}

// 0 stands for no border, and DesktopShare::keepPromptWindowOnTop then has nothing to raise.
WindowId DesktopSharePromptWindow::GetWindowID() { return m_window ? m_window->Id() : 0; }

}  // namespace HALVORAN_SCREENCAPTURE
