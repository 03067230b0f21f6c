#pragma once

#include <mutex>
#include <vector>

#include "libs/halvoran-screencapture/src/ScreenCapture.h"
#include "libs/halvoran-screencapture/src/Types.h"

namespace HALVORAN_SCREENCAPTURE {

/// The rules that keep windows out of shared desktops and out of the window list. Any thread.
class IgnoreWindowManager {
 public:
  using IgnoredWindow = ScreenCapture::IgnoredWindow;

  static IgnoreWindowManager& GetInstance();

  /// A rule is held once. Two are the same when all their fields are equal.
  void AddIgnoreWindow(const IgnoredWindow& rule);
  void RemoveIgnoreWindow(const IgnoredWindow& rule);
  void ClearIgnoreWindow();
  /// Adds the rules to those that are held.
  void SetIgnoreWindow(const std::vector<IgnoredWindow>& rules);

  void AddIgnoreWindowByHandle(WindowId id);
  void RemoveIgnoreWindowByHandle(WindowId id);

  bool IsWindowIgnoredWhenDesktopCapture(const WindowDescription& window) const;

  /// Also true of all but ordinary, visible windows that can be captured.
  bool IsWindowIgnoredWhenGetWindowList(const WindowDescription& window) const;

 private:
  bool isWindowIgnored(const WindowDescription& window) const;

  /// Both answer whether the set has changed.
  bool Insert(const IgnoredWindow& rule);
  bool Erase(const IgnoredWindow& rule);

  mutable std::mutex m_mutex;  ///< Guards the rules.
  std::vector<IgnoredWindow> m_rules;
};

}  // namespace HALVORAN_SCREENCAPTURE
