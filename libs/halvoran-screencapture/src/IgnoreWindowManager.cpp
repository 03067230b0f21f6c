/*
 * Holds the rules in one shared instance and tests window descriptions against them; one matching
 * rule is enough to ignore a window. Insert and Erase compare rules field by field and report
 * whether the list changed. They and isWindowIgnored lock the mutex themselves, so their callers
 * must not hold it: a std::mutex cannot be locked twice by the same thread.
 */
#include "libs/halvoran-screencapture/src/IgnoreWindowManager.h"

#include <tuple>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/WindowUtils.h"
#include "platform/base/include/FixedText.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

using Rule = ScreenCapture::IgnoredWindow;

// Serves both the comparison and the log, so a field added here also needs a placeholder in
// printIgnoredWindow.
auto FieldsOf(const Rule& rule) {
  return std::tuple(int32_t{rule.type}, rule.windowId, int32_t{rule.matchMode}, rule.pid,
                    platform::TextOf(rule.title), rule.layer);
}

auto SameAs(const Rule& rule) {
  return [&rule](const Rule& other) { return FieldsOf(other) == FieldsOf(rule); };
}

void printIgnoredWindow(const Rule& rule) {
  std::apply([](const auto&... fields) { kLog.Info("ignore window:{},{},{},{},{},{}", fields...); },
             FieldsOf(rule));
}

bool Matches(const Rule& rule, const WindowDescription& window) {
  // The other fields play no part in this match, though they still count when two rules are
  // compared.
  if (rule.type == Rule::kByWindowId) return rule.windowId == window.id;
  if (rule.type != Rule::kByProcess || rule.pid != window.pid) return false;
  switch (rule.matchMode) {
    case Rule::kEveryWindow: return true;
    case Rule::kTitleEqual:
      return WindowUtils::GetWindowTitleByInfoDict(window) == platform::TextOf(rule.title);
    case Rule::kLayerEqual: return window.layer == rule.layer;
    case Rule::kLayerDifferent: return window.layer != rule.layer;
    // Strict, like the one after it: for a rule with layer 5, a window on layer 3 is below, and
    // one on layer 5 is neither below nor above.
    case Rule::kLayerBelow: return window.layer < rule.layer;
    case Rule::kLayerAbove: return window.layer > rule.layer;
  }
  // Reached by a mode that is none of the above, which matches no window.
  return false;
}

}  // namespace

IgnoreWindowManager& IgnoreWindowManager::GetInstance() {
  return *HALVORAN_COMMON::Singleton<IgnoreWindowManager>::GetInstance();
}

void IgnoreWindowManager::AddIgnoreWindow(const IgnoredWindow& rule) {
  const auto scope = kLog.Scope();
  if (Insert(rule)) printIgnoredWindow(rule);
}

void IgnoreWindowManager::RemoveIgnoreWindow(const IgnoredWindow& rule) {
  const auto scope = kLog.Scope();
  if (Erase(rule)) printIgnoredWindow(rule);
}

void IgnoreWindowManager::ClearIgnoreWindow() {
  const auto scope = kLog.Scope();
  kLog.Warning("clear all ignored windows, include our prompt window");
  const std::scoped_lock lock(m_mutex);
  // Rules added by handle are in the same list, so they go too and must be added again if still
  // wanted.
  m_rules.clear();
}

void IgnoreWindowManager::SetIgnoreWindow(const std::vector<IgnoredWindow>& rules) {
  const auto scope = kLog.Scope();
  // The lock is taken for each rule in turn, so a capture on another thread may see only some of
  // them in place.
  for (const IgnoredWindow& rule : rules) {
    Insert(rule);
    printIgnoredWindow(rule);
  }
}

void IgnoreWindowManager::AddIgnoreWindowByHandle(WindowId id) {
  const auto scope = kLog.Scope();
  AddIgnoreWindow({.windowId = id});
}

void IgnoreWindowManager::RemoveIgnoreWindowByHandle(WindowId id) {
  const auto scope = kLog.Scope();
  // Erases only a rule whose other fields have their defaults too. One that names the same window
  // but also carries a pid, for instance, stays.
  RemoveIgnoreWindow({.windowId = id});
}

bool IgnoreWindowManager::IsWindowIgnoredWhenDesktopCapture(const WindowDescription& window) const {
  if (!isWindowIgnored(window)) return false;
  // One throttle serves all windows, so the log need not name each one that is ignored.
  if (static Throttle throttle; throttle.Admit()) {
    kLog.Info("ignore window:{} when desktop capture", window.id);
  }
  return true;
}

bool IgnoreWindowManager::IsWindowIgnoredWhenGetWindowList(const WindowDescription& window) const {
  // These tests need no lock and come first; windows that they turn away are not logged.
  if (window.layer != platform::desktop::kNormalLayer || window.alpha == 0 ||
      !WindowUtils::WindowIsShareable(window)) {
    return true;
  }
  if (!isWindowIgnored(window)) return false;
  if (static Throttle throttle; throttle.Admit()) {
    kLog.Info("ignore window:{} when get window list", window.id);
  }
  return true;
}

bool IgnoreWindowManager::isWindowIgnored(const WindowDescription& window) const {
  const std::scoped_lock lock(m_mutex);
  return std::ranges::any_of(m_rules, [&](const Rule& rule) { return Matches(rule, window); });
}

bool IgnoreWindowManager::Insert(const IgnoredWindow& rule) {
  const std::scoped_lock lock(m_mutex);
  // The search and the insertion share one lock, so two threads adding the same rule cannot both
  // find it absent.
  if (std::ranges::any_of(m_rules, SameAs(rule))) return false;
  m_rules.push_back(rule);
  return true;
}

bool IgnoreWindowManager::Erase(const IgnoredWindow& rule) {
  const std::scoped_lock lock(m_mutex);
  return std::erase_if(m_rules, SameAs(rule)) > 0;
}

}  // namespace HALVORAN_SCREENCAPTURE
