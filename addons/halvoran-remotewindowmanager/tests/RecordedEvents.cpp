#include "addons/halvoran-remotewindowmanager/tests/RecordedEvents.h"

#include <fmt/format.h>

#include "addons/halvoran-remotewindowmanager/src/EmitEvents.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

RecordedEvents& RecordedEvents::Get() {
  static auto& events = *new RecordedEvents;
  return events;
}

void RecordedEvents::SetHook(Hook hook) {
  const std::scoped_lock lock(m_mutex);
  m_hook = std::move(hook);
}

void RecordedEvents::Add(std::string text) {
  inbox.Add({text, std::this_thread::get_id()});
  Hook hook;
  {
    const std::scoped_lock lock(m_mutex);
    hook = m_hook;
  }
  if (hook) hook(text);
}

void EmitWindowEventRectChange(int64_t winId, const WindowRect& rc) {
  RecordedEvents::Get().Add(fmt::format("RECT {} [{} {} {} {}]", winId, rc.x, rc.y, rc.width, rc.height));
}

void EmitWindowStatusChanged(int64_t winId, WindowStatus status) {
  RecordedEvents::Get().Add(fmt::format("STATUS {} {}", winId, static_cast<int>(status)));
}

void EmitActiveStatusChanged(int64_t winId, bool actived) {
  RecordedEvents::Get().Add(fmt::format("ACTIVE {} {}", winId, int{actived}));
}

void EmitMouseEvent(MouseEventType type, int64_t x, int64_t y) {
  RecordedEvents::Get().Add(fmt::format("MOUSE {} {} {}", static_cast<int>(type), x, y));
}

void EmitHotKeyEvent(const KeyModifiers& modifiers, double key, HotKeyState state) {
  RecordedEvents::Get().Add(
      fmt::format("HOTKEY {}{} {}", modifiers.ctrlKey ? "ctrl+" : "", key, static_cast<int>(state)));
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
