#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "addons/halvoran-widget/src/TipsView.h"
#include "platform/desktop/include/PanelWindow.h"

namespace HALVORAN_WIDGET {

/// Shows a `TipsView` in a floating window and gives it the mouse: the link and the close button take clicks,
/// and the background drags the window. JavaScript thread only.
class TipsWidget {
 public:
  /// `closeCallback` may destroy the widget. It also runs when the window server has taken the window with
  /// it.
  TipsWidget(const TipsWidgetRichText& text, const TipsViewStyle& style, std::function<void()> clickCallback,
             std::function<void()> closeCallback);

  /// False when no window could be made, and after `Close`.
  bool HasWindow() const { return m_tipWindow != nullptr; }

  void Show();
  /// Takes the window off the screen until the next `Show`.
  void Hide();
  void Close();

  /// The top-left corner of the window, on a desktop whose y grows downwards from the top of the main
  /// display.
  platform::Point GetPosition() const;
  void SetPosition(platform::Point position);
  platform::Size GetSize() const { return m_tipView.GetSize(); }

  /// Flip a point between that desktop and one whose y grows upwards from the bottom of the main display,
  /// where a window's frame has its origin at its bottom-left corner. Both take the main display's height
  /// as it is now; each is its own inverse.
  static platform::Point BottomLeftOriginToTopLeftOrigin(platform::Point point);
  static platform::Point TopLeftOriginToBottomLeftOrigin(platform::Point point);

 private:
  using TransparentWindow = platform::desktop::PanelWindow;

  /// Where the mouse button went down, while it is held.
  struct Press {
    TipsView::Part part;
    platform::Point inWindow;
  };

  void HandleEvent(const TransparentWindow::Event& event);
  void SetHovered(TipsView::Part part);
  /// Where the window is dragged to.
  void MoveTo(platform::Point position);
  void Place(platform::Point position);
  void LinkClicked();
  void CloseButtonClicked();

  std::function<void()> m_clickCallback;
  std::function<void()> m_closeCallback;
  TipsView m_tipView;
  platform::Point m_position;     ///< Of the top-left corner, where the window is placed.
  platform::Point m_frameOrigin;  ///< Of the bottom-left corner, with y growing upwards.
  std::optional<Press> m_press;
  /// Last, since it calls back into the widget: it goes first.
  std::unique_ptr<TransparentWindow> m_tipWindow;
};

}  // namespace HALVORAN_WIDGET
