#include "libs/halvoran-screencapture/src/WindowUtils.h"

#include <map>

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-common/src/StringUtil.h"
#include "libs/halvoran-screencapture/src/DesktopUtils.h"
#include "libs/halvoran-screencapture/src/Log.h"
#include "libs/halvoran-screencapture/src/Thumbnail.h"
#include "platform/desktop/include/Images.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

namespace desktop = platform::desktop;

constexpr size_t kTitleCapacity = std::tuple_size_v<decltype(ScreenCapture::IgnoredWindow::title)>;
constexpr Size kIconSize{100, 100};

struct IconCache {
  std::map<std::string, std::string> urlByName;
};

std::optional<WindowDescription> getWindowInfoDict(WindowId id) {
  auto window = desktop::DescribeWindow(id);
  if (!window) kLog.Error("CGWindowListCreateDescriptionFromArray fail, winId:{}", id);
  return window;
}

/// For the questions that take an open window for granted.
std::optional<WindowDescription> RequireWindow(WindowId id) {
  auto window = getWindowInfoDict(id);
  if (!window) kLog.Error("getWindowInfoDict fail");
  return window;
}

/// The same, for those that also need to know its application.
std::optional<WindowDescription> RequireApplicationWindow(WindowId id) {
  auto window = RequireWindow(id);
  if (!window || window->pid > 0 || !window->applicationName.empty()) return window;
  kLog.Error("runningApplicationWithProcessIdentifier fail");
  return std::nullopt;
}

std::wstring utf8ToWstring(std::string_view text) {
  std::wstring wide = HALVORAN_COMMON::StringUtil::Utf8ToUnicode(text);
  if (wide.empty() && !text.empty()) kLog.Warning("utf8ToWstring error, utf8Str:{}", text);
  return wide;
}

std::vector<ScreenCapture::DesktopInfo> ActiveDisplays() {
  std::vector<ScreenCapture::DesktopInfo> displays;
  DesktopUtils::GetDesktopList(displays, false);
  return displays;
}

Image CaptureWindow(WindowId id, std::optional<Rect> area = std::nullopt) {
  Image picture = desktop::WindowCapturer().Capture(id, area);
  if (!picture) kLog.Error("CGWindowListCreateImage fail");
  return picture;
}

bool HasVisiblePixels(const Image& picture) {
  const std::span bytes(picture.Pixels().data, Image::ByteCount(picture.GetSize()));
  return std::ranges::any_of(bytes, [](uint8_t byte) { return byte != 0; });
}

}  // namespace

void WindowUtils::GetWindowList(std::vector<ScreenCapture::WindowInfo>& windows, const Filter& filter) {
  const auto scope = kLog.Scope();
  windows.clear();
  const auto descriptions = desktop::ListWindows();
  if (!descriptions) return kLog.Error("CGWindowListCopyWindowInfo fail");

  for (const WindowDescription& window : *descriptions) {
    if (filter && filter(window)) continue;
    const auto id = static_cast<int32_t>(window.id);
    const auto [x, y, width, height] = window.bounds;
    windows.push_back({id, window.pid, id, utf8ToWstring(window.applicationName),
                       utf8ToWstring(GetWindowTitleByInfoDict(window)), x, y, width, height});
  }
}

std::string_view WindowUtils::GetWindowTitleByInfoDict(const WindowDescription& window) {
  if (!window.title) return {};
  if (window.title->size() < kTitleCapacity) return *window.title;
  kLog.Warning("GetWindowTitleByInfoDict CFStringGetCString fail");
  return {};
}

bool WindowUtils::WindowIsShareable(const WindowDescription& window) {
  if (window.presence == desktop::WindowPresence::kHidden) {
    kLog.Error("CGWindowListCreateImage fail, winId:{}", window.id);
    return false;
  }
  return window.bounds.width > 1 && window.bounds.height > 1;
}

bool WindowUtils::WindowIsShareable(WindowId id) {
  const auto window = getWindowInfoDict(id);
  return window && WindowIsShareable(*window);
}

bool WindowUtils::WindowIsClosed(WindowId id) { return !getWindowInfoDict(id); }

bool WindowUtils::WindowIsOnScreen(WindowId id) {
  const auto window = RequireWindow(id);
  return window && window->IsOnScreen();
}

std::optional<Rect> WindowUtils::GetWindowRect(WindowId id) {
  const auto window = RequireWindow(id);
  return window ? std::optional(window->bounds) : std::nullopt;
}

std::optional<int> WindowUtils::GetWindowLevel(WindowId id) {
  const auto window = RequireWindow(id);
  return window ? std::optional(window->layer) : std::nullopt;
}

std::wstring WindowUtils::GetWindowTitle(WindowId id) {
  const auto window = RequireWindow(id);
  return window ? utf8ToWstring(GetWindowTitleByInfoDict(*window)) : L"";
}

std::wstring WindowUtils::GetWindowProcessName(WindowId id) {
  const auto scope = kLog.Scope();
  const auto window = RequireWindow(id);
  return window ? utf8ToWstring(window->applicationName) : L"";
}

std::string WindowUtils::GetWindowProcessBundleIdentifier(WindowId id) {
  const auto window = RequireWindow(id);
  return window ? window->bundleId : "";
}

bool WindowUtils::ActivateAppWindow(WindowId id) {
  const auto scope = kLog.Scope();
  if (!RequireApplicationWindow(id)) return false;
  if (desktop::ActivateWindow(id)) return true;
  kLog.Warning("active app window fail:{}", id);
  return false;
}

Rect WindowUtils::updateWindowActiveDesktop(WindowId id, const Rect& windowRect) {
  const auto scope = kLog.Scope();
  // A window may be drawn on every display that it touches, and a sliver of it must not win.
  std::multimap<int64_t, Rect, std::greater<>> byOverlap;
  for (const ScreenCapture::DesktopInfo& display : ActiveDisplays()) {
    const Rect part = RectOf(display).Intersection(windowRect);
    if (!part.IsEmpty()) byOverlap.emplace(part.GetSize().Area(), RectOf(display));
  }
  for (const auto& [overlap, bounds] : byOverlap) {
    if (bounds.Contains(windowRect) || HasVisiblePixels(CaptureWindow(id, bounds.Intersection(windowRect)))) {
      return bounds;
    }
  }
  return {};
}

std::optional<DisplayId> WindowUtils::WindowIsFullscreenOnAnyDesktop(const Rect& rect) {
  std::optional<DisplayId> match;
  for (const ScreenCapture::DesktopInfo& display : ActiveDisplays()) {
    if (RectOf(display) == rect) match = display.handle;
  }
  return match;
}

std::string WindowUtils::GetWindowThumbnail(WindowId id, int width, int height) {
  const auto scope = kLog.Scope();
  const Size size{width, height};
  const Image picture = IsThumbnailSize(size) && RequireWindow(id) ? CaptureWindow(id) : Image();
  if (!picture) return std::string(kDataUrlPrefix);
  return RenderDataUrl(picture.Pixels().Crop(CroppedToFill(picture.GetSize(), size)), size,
                       Rect::At({}, size));
}

std::string WindowUtils::GetWindowAppIcon(WindowId id) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  const auto window = RequireApplicationWindow(id);
  if (!window) return std::string(kDataUrlPrefix);

  auto& iconCache = HALVORAN_COMMON::Singleton<IconCache>::GetInstance()->urlByName;
  const std::string& name = window->applicationName;
  if (const auto cached = iconCache.find(name); cached != iconCache.end()) return cached->second;

  const Image icon = desktop::ApplicationIcon(id, kIconSize.width);
  if (!icon) {
    kLog.Warning("app icon return nil, winId:{}", id);
    return std::string(kDataUrlPrefix);
  }
  std::string url = RenderDataUrl(icon.Pixels(), kIconSize, Rect::At({}, kIconSize));
  if (!name.empty() && url != kDataUrlPrefix) iconCache.emplace(name, url);
  return url;
}

}  // namespace HALVORAN_SCREENCAPTURE
