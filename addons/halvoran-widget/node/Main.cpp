/*
 * Exposes the tip windows to JavaScript as three functions and sends what happens to the tips back
 * as an event. initSDK comes first: it creates the log and hooks the desktop's event pump into the
 * loop. The other two open a log scope and pass their arguments to a single widget, made on first
 * use.
 */
#include "addons/halvoran-widget/src/HalvoranWidget.h"
#include "addons/halvoran-widget/src/Log.h"
#include "libs/nectra/src/CallbackScheduler.h"
#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"
#include "platform/desktop/include/EventPump.h"

namespace HALVORAN_WIDGET {

using TipWindowCallback = TipsWindow::CallbackAction;

NECTRA_EVENT(Callback_onTipsWindowCallback, "ON_TIPS_WINDOW_CALLBACK", (int64_t, wid),
             (TipWindowCallback, action));

// The log names these functions by their signatures, so they stay out of an unnamed namespace.

static HalvoranWidget& Widget() {
  // Never deleted, so no destructor runs for it at exit.
  static auto* const widget = new HalvoranWidget([](int id, TipWindowCallback action) {
    Callback_onTipsWindowCallback().set_wid(id).set_action(action).Emit();
  });
  return *widget;
}

static int64_t initSDK(const std::string& logDir, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  // Creates the log before the first scope is written to it.
  kLog.Create(logVersion, logDir, "WIDGET");
  const auto scope = kLog.Scope();
  // A static local is initialised once, so calling initSDK again does not add the pump a second
  // time.
  [[maybe_unused]] static const int pump =
      nectra::CallbackScheduler::GetInstance()->AddLoopListener(platform::desktop::PumpEvents);
  return 0;
}

static int64_t createTipWindow(const WindowRect& rect, const std::string& text, int64_t timeoutMs,
                               TipWindowStyle /*style*/) {
  const auto scope = kLog.Scope();
  return Widget().createTipWindow(rect, text, timeoutMs);
}

static void closeTipWindow(int64_t id) {
  const auto scope = kLog.Scope();
  Widget().closeTipWindow(id);
}

static void AddExports(nectra::Exports& exports) {
  exports.Add<&initSDK>("initSDK");
  exports.Add<&createTipWindow>("createTipWindow");
  exports.Add<&closeTipWindow>("closeTipWindow");
}

}  // namespace HALVORAN_WIDGET

NECTRA_MODULE(HALVORAN_WIDGET::AddExports, HALVORAN_WIDGET::kLog)
