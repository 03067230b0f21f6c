#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "libs/halvoran-screencapture/src/Types.h"

namespace HALVORAN_SCREENCAPTURE {

/// Finds the window in which a presentation application shows its slides, and the way back to the main
/// window, which is the one that the user chose. The share does the switching. Used by one thread at a time.
class ShareWindowTrackManager {
 public:
  /// How to recognise one application's slide show. A test that is absent passes.
  struct TrackWindowRule {
    std::string bundleId;
    std::function<bool(const std::wstring& mainTitle, const std::wstring& title)> matchTitle;
    std::function<bool(int mainLevel, int level)> matchLevel;
    std::function<bool(const Rect& bounds)> matchRect;
    /// Picks one of the windows that have passed; there is at least one.
    std::function<WindowId(const std::vector<WindowId>& candidates)> chooseWindow;
  };

  ShareWindowTrackManager();

  void Init();
  void Uninit();

  /// Picks the rule of the chosen window's application. Without one, nothing is ever found.
  void OnNewApplicationShare(WindowId mainWindowId);
  void OnShareNewWindowSuccess(WindowId windowId);

  /// The slide show to switch to now.
  std::optional<WindowId> FindTrackWindowToShare();
  /// The main window, if the slide show has closed and that is still on screen.
  std::optional<WindowId> FindMainWindowToShare() const;

 private:
  std::optional<WindowId> findTrackWindow() const;
  void reset();

  const std::vector<TrackWindowRule> m_rules;
  const TrackWindowRule* m_activeRule = nullptr;
  bool m_isTracking = false;  ///< Whether it is the slide show that is being captured.
  WindowId m_mainWindowId = 0;
  WindowId m_trackWindowId = 0;
};

}  // namespace HALVORAN_SCREENCAPTURE
