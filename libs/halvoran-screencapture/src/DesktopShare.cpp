#include "libs/halvoran-screencapture/src/DesktopShare.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <unordered_map>

#include "libs/halvoran-screencapture/src/DesktopSharePromptWindow.h"
#include "libs/halvoran-screencapture/src/DesktopUtils.h"
#include "libs/halvoran-screencapture/src/IgnoreWindowManager.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/TaskQueue.h"
#include "platform/desktop/include/Displays.h"
#include "platform/desktop/include/Windows.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

namespace desktop = platform::desktop;

/// Beyond these, describing each alone costs more than a survey.
constexpr size_t kMostRedescribed = 32;

/// Nothing for a display that has gone.
std::optional<bool> IsInMirrorSet(DisplayId id) {
  const auto display = desktop::FindDisplay(id);
  return display ? std::optional(display->inMirrorSet) : std::nullopt;
}

}  // namespace

DesktopShare::DesktopShare(ScreenShare& share, DisplayId displayID)
    : m_share(share), m_displayID(displayID), m_isMirror(IsInMirrorSet(displayID).value_or(false)) {
  const auto scope = kLog.Scope("DesktopShare::DesktopShare(CGDirectDisplayID)");
}

DesktopShare::~DesktopShare() { const auto scope = kLog.Scope("virtual DesktopShare::~DesktopShare()"); }

void DesktopShare::captureFrame() {
  if (!followWindows()) return;
  m_share.publish([this] { return desktopCapture(); }, m_captureRect);
}

Image DesktopShare::desktopCapture() {
  if (!m_windows) return {};
  const IgnoreWindowManager& ignored = IgnoreWindowManager::GetInstance();
  std::vector<WindowId> shown;
  for (const WindowDescription& window : *m_windows) {
    if (!ignored.IsWindowIgnoredWhenDesktopCapture(window) && !m_doubtful.contains(window.id) &&
        !m_doubtful.contains(window.frame)) {
      shown.push_back(window.id);
    }
  }
  Image image = m_capturer.Capture(m_captureRect, *m_windows, shown);
  if (static Throttle throttle; !image && throttle.Admit()) {
    kLog.Error("CGWindowListCreateImageFromArray return null");
  }
  return image;
}

bool DesktopShare::followWindows() {
  const auto tickStart = std::chrono::steady_clock::now();
  const desktop::DesktopChanges changes = m_capturer.TakeChanges();
  m_isSurveyDue |= changes.isAll || !m_windows;
  if (changes.isAnyMapped) outdateList();
  if (m_windows) {
    redescribeWindows(changes.redescribed);
    placeWindows(changes.moved);
  }
  // The survey under way may have described these before they changed.
  if (m_survey) {
    m_changedDuringSurvey.insert(changes.redescribed.begin(), changes.redescribed.end());
    std::ranges::copy(changes.moved, std::back_inserter(m_movedDuringSurvey));
  }
  if (m_isSurveyDue && !m_survey) startSurvey();
  if (!m_survey) return true;

  // Half a tick leaves the other half for the picture; a whole one when no picture would be handed on anyway.
  const bool isHeldBack = !m_windows || m_outdatedUntil > m_surveysDone;
  switch (
      m_survey->Continue(tickStart + (isHeldBack ? m_share.TickInterval() : m_share.TickInterval() / 2))) {
    case desktop::WindowSurveyProgress::kGoingOn:
      // A picture of the last survey's windows would lack those that have come since, or show many as they
      // were, and be no true picture of the screen; the last picture still is the truest. Nor is it a
      // failure.
      return !isHeldBack;
    case desktop::WindowSurveyProgress::kFailed:
      m_survey.reset();
      m_windows.reset();
      if (static Throttle throttle; throttle.Admit()) kLog.Error("CGWindowListCopyWindowInfo return null");
      return true;
    case desktop::WindowSurveyProgress::kDone:
      m_windows = m_survey->TakeWindows();
      m_survey.reset();
      m_surveysDone = m_surveysStarted;
      std::erase_if(m_doubtful, [&](const auto& entry) { return entry.second <= m_surveysDone; });
      redescribeChangedDuringSurvey();
      placeWindows(std::exchange(m_movedDuringSurvey, {}));
      keepPromptWindowOnTop(*m_windows);
      return m_outdatedUntil <= m_surveysDone;
  }
  return true;
}

void DesktopShare::startSurvey() {
  if (!followDisplay()) {
    kLog.Warning("stop share desktop, display is disconnect");
    m_windows.reset();
    m_share.Listener().OnStop();
    return;
  }
  m_captureRect = m_share.PromptWindow().GetCaptureRect().value_or(Rect{});
  m_survey.emplace();
  m_isSurveyDue = false;
  ++m_surveysStarted;
}

void DesktopShare::redescribeWindows(std::span<const WindowId> changed) {
  // Beyond these, describing each alone costs more than a survey. And with so many, the notices of more may
  // be on their way.
  if (changed.size() > kMostRedescribed) return outdateList();

  std::unordered_map<WindowId, WindowDescription*> listed;
  if (!changed.empty()) {
    for (WindowDescription& window : *m_windows) {
      listed.emplace(window.id, &window);
      listed.emplace(window.frame, &window);
    }
  }
  for (const WindowId id : changed) {
    const auto found = listed.find(id);
    if (found == listed.end()) continue;  // a window that was followed once and is not on the screen now
    WindowDescription& window = *found->second;
    std::optional<WindowDescription> now = desktop::DescribeWindow(window.id);
    if (!now || now->frame != window.frame || now->presence != window.presence) {
      doubt(window.id);
    } else {
      window = std::move(*now);
    }
  }
}

void DesktopShare::redescribeChangedDuringSurvey() {
  const std::vector<WindowId> changed(m_changedDuringSurvey.begin(), m_changedDuringSurvey.end());
  m_changedDuringSurvey.clear();
  // Their notices have come, unlike those of a burst that is still arriving.
  if (changed.size() <= kMostRedescribed) return redescribeWindows(changed);
  std::ranges::for_each(changed, [this](WindowId id) { doubt(id); });
}

void DesktopShare::doubt(WindowId id) {
  // Not the survey under way: it may have described the window before the change.
  m_doubtful[id] = m_surveysStarted + 1;
  m_isSurveyDue = true;
}

void DesktopShare::outdateList() {
  // Not the survey under way, which may have looked before the change, but no later one than the next: under
  // changes without pause, each survey that is done still gives a picture.
  if (m_outdatedUntil <= m_surveysDone) m_outdatedUntil = m_surveysStarted + 1;
  m_isSurveyDue = true;
}

void DesktopShare::placeWindows(std::span<const std::pair<WindowId, Rect>> moved) {
  if (moved.empty()) return;
  std::unordered_map<WindowId, WindowDescription*> byFrame;
  for (WindowDescription& window : *m_windows) byFrame.emplace(window.frame, &window);
  for (const auto& [frame, bounds] : moved) {
    if (const auto found = byFrame.find(frame); found != byFrame.end()) found->second->bounds = bounds;
  }
}

void DesktopShare::keepPromptWindowOnTop(const std::vector<WindowDescription>& windows) {
  const WindowId border = m_share.PromptWindow().GetWindowID();
  if (border == 0 || m_share.TickState() != CaptureState::Sharing ||
      (!windows.empty() && windows.front().id == border)) {
    return;
  }
  m_share.showPromptWindowUnlessPaused();
}

bool DesktopShare::followDisplay() {
  if (!DesktopUtils::DisplayIsActive(m_displayID)) {
    kLog.Info("display is not active");
    if (DesktopUtils::DisplayIsMirror(m_displayID)) {
      kLog.Info("display is mirror, change to main display");
    } else if (!m_isMirror) {
      return false;
    }
    changeDisplayID(desktop::MainDisplay().id);
  }
  // A display that has gone this very moment is left to the next tick, which needs its last state.
  if (IsInMirrorSet(m_displayID).value_or(m_isMirror) != m_isMirror) changeDisplayID(m_displayID);
  return true;
}

void DesktopShare::changeDisplayID(DisplayId displayID) {
  const auto scope = kLog.Scope("void DesktopShare::changeDisplayID(CGDirectDisplayID)");
  m_displayID = displayID;
  m_isMirror = IsInMirrorSet(displayID).value_or(false);
  TaskQueue::GetInstance().AddSyncTaskToMainThread([this, displayID] {
    closePromptWindow();
    auto window = std::make_unique<DesktopSharePromptWindow>(displayID);
    if (!window->OpenWindow()) kLog.Error("open new prompt window fail");
    m_share.installPromptWindow(std::move(window));
  });
}

bool DesktopShare::openPromptWindow() {
  const auto scope = kLog.Scope("virtual bool DesktopShare::openPromptWindow()");
  if (m_share.HasPromptWindow()) {
    kLog.Warning("prompt window is created");
    return true;
  }
  auto window = std::make_unique<DesktopSharePromptWindow>(m_displayID);
  m_captureRect = window->GetCaptureRect().value_or(Rect{});
  kLog.Info("shared desktop x:{}, y:{}, w:{}, h:{}", m_captureRect.x, m_captureRect.y, m_captureRect.width,
            m_captureRect.height);
  if (!window->OpenWindow()) {
    kLog.Info("open prompt window fail");
    return false;
  }
  m_share.installPromptWindow(std::move(window));
  return true;
}

void DesktopShare::closePromptWindow() {
  const auto scope = kLog.Scope("virtual void DesktopShare::closePromptWindow()");
  m_share.dropPromptWindow();
}

}  // namespace HALVORAN_SCREENCAPTURE
