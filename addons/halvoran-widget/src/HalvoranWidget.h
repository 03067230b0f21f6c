#pragma once

#include <map>
#include <memory>

#include "addons/halvoran-widget/src/Records.h"
#include "addons/halvoran-widget/src/TipsWindow.h"

namespace HALVORAN_WIDGET {

/// Numbers the tips and stacks them, up to three at a time. JavaScript thread only.
class HalvoranWidget {
 public:
  /// `report` hears of every link click and every close.
  explicit HalvoranWidget(TipsWindow::Callback report) : m_report(std::move(report)) {}

  /// Shows a tip below the open ones, centred in `rect`. Answers its id; -1 when three are open or the ids
  /// are used up; 0 when it could not be created.
  int64_t createTipWindow(const WindowRect& rect, const std::string& text, int64_t timeoutMs);

  /// Does nothing unless such a tip is open.
  void closeTipWindow(int64_t id);

 private:
  void OnTipAction(int id, TipsWindow::CallbackAction action);

  /// Destroys a closed tip, and moves the later ones up into its place.
  void Remove(int id);

  const TipsWindow::Callback m_report;
  std::map<int64_t, std::unique_ptr<TipsWindow>> m_tipWindows;  ///< By id, which is from top to bottom.
  int m_lastId = 0;
};

}  // namespace HALVORAN_WIDGET
