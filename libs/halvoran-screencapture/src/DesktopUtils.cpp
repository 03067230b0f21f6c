/*
 * Answers each question from a fresh lookup of the displays and keeps no state between calls. The
 * mirror test searches the list that GetDesktopList builds, so the limit on its length holds there
 * too. A thumbnail goes from the size check through the capture to the rendering, and a bad size
 * or a failed capture gives the bare data URL prefix.
 */
#include "libs/halvoran-screencapture/src/DesktopUtils.h"

#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/Thumbnail.h"
#include "platform/desktop/include/Displays.h"
#include "platform/desktop/include/Images.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

namespace desktop = platform::desktop;

constexpr size_t kMaxDisplays = 32;

}  // namespace

void DesktopUtils::GetDesktopList(std::vector<ScreenCapture::DesktopInfo>& list, bool online) {
  const auto scope = kLog.Scope("static void DesktopUtils::GetDesktopList(std::vector<DesktopInfo> &, bool)");
  list.clear();
  const auto displays = desktop::ListDisplays();
  // The list is empty by now, so a failure leaves the caller no stale entries.
  if (!displays) return kLog.Error("Get DisplayList fail");

  for (const desktop::Display& display : *displays) {
    // Counts the entries taken, so skipped inactive displays use up no place.
    if (list.size() == kMaxDisplays) break;
    if (!display.active && !online) continue;
    const auto id = static_cast<int32_t>(display.id);
    const auto [x, y, width, height] = display.bounds;
    // The 1 goes to the first entry kept and 0 to the rest: the position decides, not a property
    // of the display.
    list.push_back({id, id, list.empty() ? 1 : 0, x, y, width, height});
  }
}

bool DesktopUtils::DisplayIsActive(DisplayId id) {
  const auto display = desktop::FindDisplay(id);
  return display && display->active;
}

bool DesktopUtils::DisplayIsMirror(DisplayId id) {
  std::vector<ScreenCapture::DesktopInfo> online;
  // This list holds the active displays too, so the answer says something about mirroring only
  // once DisplayIsActive has said no, as in DesktopShare::followDisplay.
  GetDesktopList(online, true);
  return std::ranges::count(online, static_cast<int32_t>(id), &ScreenCapture::DesktopInfo::handle) > 0;
}

std::string DesktopUtils::GetDesktopThumbnail(DisplayId id, int width, int height) {
  const auto scope =
      kLog.Scope("static std::string DesktopUtils::GetDesktopThumbnail(CGDirectDisplayID, int, int)");
  const Size size{width, height};
  if (!IsThumbnailSize(size)) return std::string(kDataUrlPrefix);
  const Image picture = desktop::CaptureDisplay(id);
  if (!picture) {
    kLog.Error("CGDisplayCreateImage fail");
    return std::string(kDataUrlPrefix);
  }
  return RenderDataUrl(picture.Pixels(), size, Letterboxed(picture.GetSize(), size));
}

int DesktopUtils::GetSystemStatusBarHeight() {
  const auto scope = kLog.Scope("static int DesktopUtils::GetSystemStatusBarHeight()");
  const Rect frame = desktop::MainDisplay().bounds;
  const Rect visible = desktop::MainDisplayWorkArea();
  kLog.Info("main screen frame height:{}, visible frame x:{}, y:{}, width:{}, height:{}", frame.height,
            visible.x, visible.y, visible.width, visible.height);
  // The gap between the two tops: a frame at y 0 with a work area from y 24 gives 24. Space taken
  // at the bottom or the sides does not count.
  const int thickness = visible.IsEmpty() ? 0 : visible.y - frame.y;
  kLog.Info("system status bar height:{}", thickness);
  if (thickness == 0) kLog.Info("system status bar is hidden");
  return thickness;
}

}  // namespace HALVORAN_SCREENCAPTURE
