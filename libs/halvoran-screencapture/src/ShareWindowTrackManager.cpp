/*
 * Finds an application's slide show by testing its windows against the rule for its bundle id, and
 * remembers whether the main window or the slide show is being captured. A new application share
 * clears the old state and picks the rule. The two finders then propose a switch, one in each
 * direction, but do not count it as done. Only the report of a successful share flips the tracking
 * flag, so a proposal that was not carried out can be made again.
 */
#include "libs/halvoran-screencapture/src/ShareWindowTrackManager.h"

#include "libs/halvoran-screencapture/src/DesktopUtils.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/WindowUtils.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

using TrackWindowRule = ShareWindowTrackManager::TrackWindowRule;

std::vector<TrackWindowRule> MakeRules() {
  const auto isFullscreen = [](const Rect& bounds) {
    return WindowUtils::WindowIsFullscreenOnAnyDesktop(bounds).has_value();
  };
  // The minimum of an empty range is undefined, so this relies on findTrackWindow returning early
  // without candidates. Of 57 and 42 it picks 42, whatever the order of the list.
  const auto smallest = [](const std::vector<WindowId>& candidates) { return std::ranges::min(candidates); };
  return {
      {
          .bundleId = "com.microsoft.Powerpoint",
          .matchTitle =
              [](const std::wstring& mainTitle, const std::wstring& title) {
                // With the main title "Q3.pptx", the title "PowerPoint Slide Show - [Q3.pptx]"
                // passes, since only its start and its bracketed end are compared.
                return title.starts_with(L"PowerPoint") && title.ends_with(L" - [" + mainTitle + L"]");
              },
          .matchLevel = [](int mainLevel, int level) { return mainLevel == 0 && level == 0; },
          .matchRect = isFullscreen,
          .chooseWindow = smallest,
      },
      {
          .bundleId = "com.apple.iWork.Keynote",
          .matchTitle = std::equal_to<std::wstring>(),
          .matchLevel = [](int mainLevel, int level) { return mainLevel == 0 && level > 0; },
          .matchRect = isFullscreen,
          .chooseWindow = smallest,
      },
  };
}

// The tests run from title to bounds and stop at the first that fails. A level that cannot be read
// counts as 0, which passes a rule that wants 0 and fails one that wants a higher level.
bool IsSlideShow(const TrackWindowRule& rule, WindowId mainWindowId,
                 const ScreenCapture::WindowInfo& window) {
  const auto levelOf = [](WindowId id) { return WindowUtils::GetWindowLevel(id).value_or(0); };
  return (!rule.matchTitle || rule.matchTitle(WindowUtils::GetWindowTitle(mainWindowId), window.title)) &&
         (!rule.matchLevel || rule.matchLevel(levelOf(mainWindowId), levelOf(window.handle))) &&
         (!rule.matchRect || rule.matchRect(RectOf(window)));
}

}  // namespace

ShareWindowTrackManager::ShareWindowTrackManager() : m_rules(MakeRules()) {
  for (const TrackWindowRule& rule : m_rules) kLog.Info("add track rule:{}", rule.bundleId);
}

void ShareWindowTrackManager::Init() {
  const auto scope = kLog.Scope();
  reset();
}

void ShareWindowTrackManager::Uninit() {
  const auto scope = kLog.Scope();
  reset();
}

void ShareWindowTrackManager::OnNewApplicationShare(WindowId mainWindowId) {
  const auto scope = kLog.Scope();
  // Comes before the lookup, so that an application without a rule does not inherit the rule and
  // windows of the share before it.
  reset();
  const std::string bundleId = WindowUtils::GetWindowProcessBundleIdentifier(mainWindowId);
  const auto rule = std::ranges::find(m_rules, bundleId, &TrackWindowRule::bundleId);
  if (rule == m_rules.end()) return;
  // The pointer stays good because m_rules is const and its elements never move.
  m_activeRule = &*rule;
  kLog.Info("active track rule:{}", rule->bundleId);
  m_mainWindowId = mainWindowId;
  kLog.Info("now is sharing main window:{}", m_mainWindowId);
}

// A window that is neither the main window nor the last proposed one leaves the tracking flag as
// it was.
void ShareWindowTrackManager::OnShareNewWindowSuccess(WindowId windowId) {
  const auto scope = kLog.Scope();
  kLog.Info("one share new window:{}", windowId);
  if (!m_activeRule) {
    kLog.Warning("no active track rule");
  } else if (windowId == m_mainWindowId) {
    m_isTracking = false;
    kLog.Info("recover share main window:{}", m_mainWindowId);
  } else if (windowId == m_trackWindowId) {
    m_isTracking = true;
    kLog.Info("share track window:{} success", m_trackWindowId);
  }
}

std::optional<WindowId> ShareWindowTrackManager::FindTrackWindowToShare() {
  if (!m_activeRule || m_isTracking) return std::nullopt;
  const auto found = findTrackWindow();
  if (!found) return std::nullopt;
  // Stored before the switch happens, because OnShareNewWindowSuccess recognises the slide show by
  // this id.
  m_trackWindowId = *found;
  kLog.Info("to share track window:{}", m_trackWindowId);
  return found;
}

std::optional<WindowId> ShareWindowTrackManager::FindMainWindowToShare() const {
  if (!m_activeRule || !m_isTracking || !WindowUtils::WindowIsClosed(m_trackWindowId)) return std::nullopt;
  kLog.Info("track window is closed");
  if (!WindowUtils::WindowIsOnScreen(m_mainWindowId)) {
    kLog.Warning("main window is not on screen");
    return std::nullopt;
  }
  kLog.Info("to share main window");
  return m_mainWindowId;
}

std::optional<WindowId> ShareWindowTrackManager::findTrackWindow() const {
  std::vector<ScreenCapture::WindowInfo> windows;
  WindowUtils::GetWindowList(
      windows, [this](const WindowDescription& window) { return window.bundleId != m_activeRule->bundleId; });

  std::vector<WindowId> candidates;
  for (const ScreenCapture::WindowInfo& window : windows) {
    if (!IsSlideShow(*m_activeRule, m_mainWindowId, window)) continue;
    kLog.Info("candidate win id:{}", window.handle);
    candidates.push_back(window.handle);
  }
  if (candidates.empty()) return std::nullopt;

  const WindowId chosen = m_activeRule->chooseWindow(candidates);
  // The main window can pass its own rule, and choosing it means that there is nothing to switch
  // to.
  if (chosen == m_mainWindowId) return std::nullopt;
  kLog.Info("found track window id:{}", chosen);
  return chosen;
}

void ShareWindowTrackManager::reset() {
  m_activeRule = nullptr;
  m_isTracking = false;
  m_mainWindowId = 0;
  m_trackWindowId = 0;
}

}  // namespace HALVORAN_SCREENCAPTURE
