/*
 * Keeps a border around a shared window and works out which part of that window can be captured.
 * Opening records the window's bounds and display. After that, `GetCaptureRect` drives a small
 * state machine: it compares fresh bounds with the last ones, changes state, and calls the
 * listener when the share has to pause or resume. Once the border is open, it is moved, raised and
 * hidden through tasks queued to the main thread, so the capture thread never waits for it.
 */
#include "libs/halvoran-screencapture/src/ApplicationSharePromptWindow.h"

#include <utility>

#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/TaskQueue.h"
#include "libs/halvoran-screencapture/src/WindowUtils.h"
#include "platform/base/include/Clock.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

/// A window counts as moving until it has kept its bounds for longer than this.
constexpr int64_t kSettleMs = 200;

}  // namespace

ApplicationSharePromptWindow::ApplicationSharePromptWindow(WindowId windowId) : m_windowId(windowId) {
  const auto scope = kLog.Scope();
}

ApplicationSharePromptWindow::~ApplicationSharePromptWindow() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  CloseWindow();
}

void ApplicationSharePromptWindow::SetWindowListener(WindowListener* listener) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_windowListener = listener;
}

bool ApplicationSharePromptWindow::OpenWindow() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  const auto fail = [](std::string_view reason) {
    kLog.Error("{}", reason);
    return false;
  };
  if (m_appWindow) {
    kLog.Warning("window is exist");
    return true;
  }
  if (WindowUtils::WindowIsClosed(m_windowId)) return fail("WindowIsClosed");
  if (!WindowUtils::WindowIsShareable(m_windowId)) return fail("!WindowIsShareable");
  // Starting as normal lets a window with a display be captured on the first tick, without the
  // settling time.
  changeAppWindowState(AppWindowState::kNormal);
  if (!updateAppWindowRect()) return fail("updateAppWindowRect fail");
  updateActiveDesktop();
  // A window from another desktop may have no display yet. It gets one when its bounds have settled.
  if (m_activeDesktopRect.IsEmpty()) {
    // Empty bounds make the first tick see a change, which takes the window through the moving
    // state. When it has settled, its display is looked up again.
    setAppWindowRect({});
    m_isFindingDisplay = true;
  }

  auto border = platform::desktop::BorderWindow::Create(getPromptWindowFrame(), kBorderStyle);
  if (!border) return fail("AppWindow init return null");
  kLog.Info("app window level:{}", WindowUtils::GetWindowLevel(m_windowId).value_or(0));
  makeAppWindowFrontmost();
  border->ShowAbove(m_windowId);
  kLog.Info("prompt window create success, winId:{}", border->Id());
  // Set last, so a failed opening leaves it null and `OpenWindow` can be tried again.
  m_appWindow = std::make_shared<AppWindow>(AppWindow{std::move(border), m_windowId});
  return true;
}

void ApplicationSharePromptWindow::ShowWindow() {
  const auto scope = kLog.Scope();
  if (!m_appWindow) return;
  // The order matters: the first task clears `hidden`, and the second raises the border only if
  // `hidden` is clear.
  setPromptWindowFrame(getPromptWindowFrame());
  followAppWindow();
}

void ApplicationSharePromptWindow::HideWindow() {
  const auto scope = kLog.Scope();
  if (m_appWindow) hidePromptWindow();
}

void ApplicationSharePromptWindow::CloseWindow() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_appWindow.reset();
}

std::optional<Rect> ApplicationSharePromptWindow::GetCaptureRect() {
  // Must come first, as it refreshes the state and bounds used below. It also calls the listener,
  // so a pause or resume takes place inside this call.
  watchAppWindow();
  if (m_appWindowState != AppWindowState::kNormal) {
    if (static Throttle throttle; throttle.Admit()) kLog.Info("app window state is not sharable normally");
    return std::nullopt;
  }
  // On a display of 1920 by 1080 at the origin, a window at x 1800, y 100, sized 400 by 300, gives
  // x 1800, y 100, 120 by 300.
  const Rect rect = m_activeDesktopRect.Intersection(m_appWindowRect);
  if (static Throttle throttle; throttle.Admit()) {
    kLog.Info("capture rect x:{}, y:{}, width:{}, height:{}", rect.x, rect.y, rect.width, rect.height);
  }
  return rect;
}

WindowId ApplicationSharePromptWindow::GetWindowID() { return m_appWindow ? m_appWindow->border->Id() : 0; }

void ApplicationSharePromptWindow::watchAppWindow() {
  if (WindowUtils::WindowIsClosed(m_windowId)) {
    setAppWindowRect({});
    changeAppWindowState(AppWindowState::kClosed);
    kLog.Warning("shared window was closed");
    m_windowListener->OnClosed();
    return;
  }

  if (!WindowUtils::WindowIsOnScreen(m_windowId)) {
    if (static Throttle throttle; throttle.Admit()) kLog.Info("shared window is not on screen");
    // No real window matches the zeroed bounds, so one that comes back counts as changed and has
    // to settle before the share resumes.
    setAppWindowRect({});
    // The listener hears of this once, on leaving normal or moving. The state is therefore changed
    // only after this test.
    if (m_appWindowState == AppWindowState::kNormal || m_appWindowState == AppWindowState::kMoving) {
      m_isFindingDisplay = false;  // a share that pauses here resumes when the window is back
      if (WindowUtils::WindowIsShareable(m_windowId)) {
        m_windowListener->OnNotOnActiveDesktop();
      } else {
        m_windowListener->OnOffScreen();
      }
    }
    changeAppWindowState(AppWindowState::kOffScreen);
    return;
  }

  const auto bounds = WindowUtils::GetWindowRect(m_windowId);
  // When the bounds can't be read, state and rectangle stay as they are, so a window in the normal
  // state is still captured at its last known place.
  if (!bounds) {
    if (static Throttle throttle; throttle.Admit()) kLog.Error("get window rect failed");
  } else if (*bounds == m_appWindowRect) {
    onBoundsSteady();
  } else {
    onBoundsChanged();
    setAppWindowRect(*bounds);
  }
}

void ApplicationSharePromptWindow::onBoundsChanged() {
  // Each change restarts the wait. With changes at 1000 and 1150 ms, a steady tick at 1350 is
  // still too early, and one at 1351 ends the move.
  m_movingStartTime = platform::MonotonicMs();
  const AppWindowState before = m_appWindowState;
  if (before != AppWindowState::kClosed) changeAppWindowState(AppWindowState::kMoving);
  // Only a share that was running needs the pause. A window returning from off screen has been
  // paused already.
  if (before == AppWindowState::kNormal && !m_isFindingDisplay) m_windowListener->OnMoving();
}

void ApplicationSharePromptWindow::onBoundsSteady() {
  if (m_appWindowState == AppWindowState::kNormal) {
    // Repeated on each steady tick, so that the border keeps its place above the shared window
    // when the window order changes.
    followAppWindow();
  } else if (m_appWindowState == AppWindowState::kMoving &&
             platform::MonotonicMs() - m_movingStartTime > kSettleMs) {
    // The window may have settled on another display. This has to precede the resume, since the
    // capture rectangle and the border frame are both cut to the display.
    updateActiveDesktop();
    changeAppWindowState(AppWindowState::kNormal);
    if (!std::exchange(m_isFindingDisplay, false)) {
      m_windowListener->OnRecoverNormal();
    } else {
      // Nothing resumes, which would place the border. The user may have paused meanwhile, so it only moves.
      queueForBorder([frame = getPromptWindowFrame()](AppWindow& window) { window.border->SetFrame(frame); });
    }
  }
}

void ApplicationSharePromptWindow::changeAppWindowState(AppWindowState state) {
  if (state == m_appWindowState) return;
  kLog.Info("app window state change, {}->{}", static_cast<int>(m_appWindowState), static_cast<int>(state));
  m_appWindowState = state;
}

bool ApplicationSharePromptWindow::updateAppWindowRect() {
  const auto scope = kLog.Scope();
  const auto rect = WindowUtils::GetWindowRect(m_windowId);
  if (!rect) return false;
  setAppWindowRect(*rect);
  kLog.Info("app window rect updated, x:{}, y:{}, width:{}, height:{}", rect->x, rect->y, rect->width,
            rect->height);
  return true;
}

void ApplicationSharePromptWindow::setAppWindowRect(const Rect& rect) {
  const std::scoped_lock lock(m_rectMutex);
  m_appWindowRect = rect;
}

void ApplicationSharePromptWindow::updateActiveDesktop() {
  const auto scope = kLog.Scope();
  // The lookup is made before the lock is taken, so a thread that wants the border frame does not
  // wait for it.
  const Rect rect = WindowUtils::updateWindowActiveDesktop(m_windowId, m_appWindowRect);
  kLog.Info("update app window active desktop, x:{}, y:{}, width:{}, height:{}", rect.x, rect.y, rect.width,
            rect.height);
  const std::scoped_lock lock(m_rectMutex);
  m_activeDesktopRect = rect;
}

Rect ApplicationSharePromptWindow::getPromptWindowFrame() const {
  const std::scoped_lock lock(m_rectMutex);
  const Rect visible = m_activeDesktopRect.Intersection(m_appWindowRect);
  // Without this, growing an empty rectangle would give a frame around nothing.
  if (visible.IsEmpty()) return {};
  // Cutting the grown frame to the display keeps the border off a neighbouring one. Where the
  // window reaches the display's edge, that side has no room outside the window.
  const Rect frame = visible.Grown(kBorderStyle.thickness).Intersection(m_activeDesktopRect);
  kLog.Info("prompt window frame x:{}, y:{}, w:{}, h:{}", frame.x, frame.y, frame.width, frame.height);
  return frame;
}

bool ApplicationSharePromptWindow::makeAppWindowFrontmost() const {
  const auto scope = kLog.Scope();
  return WindowUtils::ActivateAppWindow(m_windowId);
}

void ApplicationSharePromptWindow::setPromptWindowFrame(const Rect& frame) {
  queueForBorder([frame](AppWindow& window) {
    kLog.Info("setPromptWindowFrame called");
    window.border->SetFrame(frame);
    window.hidden = false;
  });
}

void ApplicationSharePromptWindow::followAppWindow() {
  queueForBorder([](AppWindow& window) {
    if (static Throttle throttle; throttle.Admit()) kLog.Info("followAppWindow called");
    // The capture that was under way when the user paused must not bring the border back.
    if (!window.hidden) window.border->ShowAbove(window.sharedWindow);
  });
}

void ApplicationSharePromptWindow::hidePromptWindow() {
  queueForBorder([](AppWindow& window) {
    kLog.Info("hidePromptWindow called");
    window.border->Hide();
    // Read and written only in main thread tasks, so it needs no lock.
    window.hidden = true;
  });
}

void ApplicationSharePromptWindow::queueForBorder(std::function<void(AppWindow&)> task) {
  // The task holds no pointer to this object, which may be gone when it runs. Locking keeps the
  // border alive until the task has finished.
  TaskQueue::GetInstance().AddAsyncTaskToMainThread(
      [weak = std::weak_ptr(m_appWindow), task = std::move(task)] {
        if (const auto window = weak.lock()) task(*window);
      });
}

}  // namespace HALVORAN_SCREENCAPTURE
