/*
 * Asks the X server for the monitors anew on each call and keeps no list between calls. The list
 * has the primary monitor first and mirrors marked; the main display is simply its front, and a
 * display is looked up by id in it. Without a list, the lookup finds nothing and the main display
 * is a default one.
 */
#include "platform/desktop/include/Displays.h"

#include <xcb/randr.h>

#include "platform/desktop/linux/Connection.h"

namespace platform::desktop {
namespace {

/// A display is a RandR monitor, and its id the atom of the monitor's name.
std::optional<std::vector<Display>> ReadMonitors(const Connection& x) {
  if (!x.Has(xcb_randr_id)) {
    return {{{.id = x.Root(), .bounds = {0, 0, x.Screen().width_in_pixels, x.Screen().height_in_pixels}}}};
  }
  const auto reply = x.Ask(xcb_randr_get_monitors_reply, xcb_randr_get_monitors(x, x.Root(), true)).Get();
  if (!reply) return std::nullopt;

  std::vector<Display> displays;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
       xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& monitor = *it.data;
    displays.insert(monitor.primary ? displays.begin() : displays.end(),
                    {.id = monitor.name, .bounds = {monitor.x, monitor.y, monitor.width, monitor.height}});
  }
  return displays;
}

/// Monitors over the same rectangle mirror the first of them.
void MarkMirrors(std::vector<Display>& displays) {
  for (auto display = displays.begin(); display != displays.end(); ++display) {
    // The search ends at the display itself at the latest, so `first` can be dereferenced. With
    // bounds A, B, A the third finds the first: both join the mirror set, and only the third turns
    // inactive.
    const auto first = std::ranges::find(displays, display->bounds, &Display::bounds);
    if (first == display) continue;
    first->inMirrorSet = display->inMirrorSet = true;
    display->active = false;
  }
}

}  // namespace

std::optional<std::vector<Display>> ListDisplays() {
  const auto x = Connection::Shared();
  if (!x) return std::nullopt;
  auto displays = ReadMonitors(*x);
  if (displays) MarkMirrors(*displays);
  return displays;
}

std::optional<Display> FindDisplay(DisplayId id) {
  for (const Display& display : ListDisplays().value_or(std::vector<Display>())) {
    if (display.id == id) return display;
  }
  return std::nullopt;
}

Display MainDisplay() {
  const auto displays = ListDisplays();
  return displays && !displays->empty() ? displays->front() : Display{};
}

Rect MainDisplayWorkArea() {
  const Rect bounds = MainDisplay().bounds;
  const auto x = Connection::Shared();
  if (!x) return bounds;
  const Property workArea = x->GetProperty(x->Root(), x->GetAtoms().netWorkarea);
  const auto words = workArea.Words();
  if (words.size() < 4) return bounds;
  // The first four words are the first desktop's area, which may span several monitors, hence the
  // intersection: 0, 27, 3840 × 1053 on a 1920 × 1080 monitor at the origin leaves 0, 27, 1920 ×
  // 1053.
  return bounds.Intersection({static_cast<int16_t>(words[0]), static_cast<int16_t>(words[1]),
                              static_cast<uint16_t>(words[2]), static_cast<uint16_t>(words[3])});
}

}  // namespace platform::desktop
