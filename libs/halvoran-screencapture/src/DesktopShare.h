#pragma once

#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "libs/halvoran-screencapture/src/ScreenShare.h"
#include "platform/desktop/include/Images.h"
#include "platform/desktop/include/Windows.h"

namespace HALVORAN_SCREENCAPTURE {

/// Shares one display, without the ignored windows. When the display turns into a mirror, or leaves a mirror
/// set by being unplugged, the share moves to the main display. Unplugging it otherwise ends the share.
class DesktopShare final : public ShareSource {
 public:
  using FrameBuffer = CGImageFrameVImage;

  DesktopShare(ScreenShare& share, DisplayId displayID);
  ~DesktopShare() override;

 private:
  using CaptureState = ScreenShare::CaptureState;

  void captureFrame() override;
  bool openPromptWindow() override;
  void closePromptWindow() override;
  FrameChanges imageChanges() override { return FrameChanges(m_capturer.Changes()); }

  Image desktopCapture();
  /// Takes what has changed of the windows since the last tick, and goes on with a survey that is under way
  /// or due for as long as half a tick allows, or a whole one while no picture is handed on: while there is
  /// nothing to compose yet, and while the last survey lacks windows that have come on the screen since or
  /// describes too many as they were. False then.
  bool followWindows();
  /// Reads the display, and starts listing the windows anew. That costs as much as many pictures, so it waits
  /// for a change.
  void startSurvey();
  /// Describes anew, in their places in the list, the windows whose properties alone have changed. One that
  /// is not where the list has it any more is left out of the pictures, and too many at once leave out every
  /// picture, until a survey that starts after now is done.
  void redescribeWindows(std::span<const WindowId> changed);
  /// Those that changed while the survey that is done was under way, which may have described them before.
  void redescribeChangedDuringSurvey();
  /// Leaves the window out of the pictures until a survey that starts after now is done.
  void doubt(WindowId id);
  /// Hands on no picture until a survey that starts after now is done, or the next if one is awaited already.
  void outdateList();
  /// Gives the frames that have moved in the stacking that they had their new bounds.
  void placeWindows(std::span<const std::pair<WindowId, Rect>> moved);
  /// A menu or a window that is mapped or raised later would cover the border, which stays above them all.
  void keepPromptWindowOnTop(const std::vector<WindowDescription>& windows);
  /// False when there is no display left to share.
  bool followDisplay();
  /// Waits while the main thread builds a new border.
  void changeDisplayID(DisplayId displayID);

  ScreenShare& m_share;

  // The capture thread's, while it runs.
  DisplayId m_displayID;
  bool m_isMirror;  ///< Whether the display was in a mirror set at the last look.
  Rect m_captureRect;
  /// Those of the last survey that is done, as they are now; nothing after a failed survey. While the next
  /// survey is under way, pictures are composed of these, unless windows have come on the screen since or too
  /// many have changed.
  std::optional<std::vector<WindowDescription>> m_windows;
  std::optional<platform::desktop::OnScreenSurvey> m_survey;
  bool m_isSurveyDue = true;
  uint64_t m_surveysStarted = 0;
  uint64_t m_surveysDone = 0;  ///< The last one that is done.
  /// Till this survey is done, the last one may lack windows that have come on the screen since, or describe
  /// too many windows as they were.
  uint64_t m_outdatedUntil = 0;
  /// Windows, by id and by frame, whose description may be wrong, each with the first survey that is sure
  /// to have described them anew. They are left out of the pictures until then.
  std::unordered_map<WindowId, uint64_t> m_doubtful;
  /// Described anew while the survey was under way, which may have described them before.
  std::unordered_set<WindowId> m_changedDuringSurvey;
  std::vector<std::pair<WindowId, Rect>> m_movedDuringSurvey;
  platform::desktop::DesktopCapturer m_capturer;
};

}  // namespace HALVORAN_SCREENCAPTURE
