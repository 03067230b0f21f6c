#pragma once

#include <memory>

#include "addons/halvoran-widget/src/TipsWidget.h"
#include "addons/halvoran-widget/src/TipsWindow.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_WIDGET {

class TipsWindowImpl final : public TipsWindow {
 public:
  explicit TipsWindowImpl(int id);
  ~TipsWindowImpl() override;

  bool Create(const std::string& text) override;
  void Show(int timeoutMs) override;
  void Close() override;
  void MoveWindow(int x, int y) override;
  void GetSize(int& width, int& height) const override;
  void GetPos(int& x, int& y) const override;

 private:
  void onTipsWindowLinkClicked();
  void onTipsWindowCloseClicked();
  void onTimerExpired();

  /// The tip may be gone when this returns.
  void closeTipsWindow();

  const int m_id;
  std::unique_ptr<TipsWidget> m_widget;
  platform::main_queue::Timer m_timer;
};

}  // namespace HALVORAN_WIDGET
