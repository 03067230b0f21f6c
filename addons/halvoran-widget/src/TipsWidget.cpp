#include "addons/halvoran-widget/src/TipsWidget.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "addons/halvoran-widget/src/Log.h"
#include "platform/desktop/include/Displays.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_WIDGET {

using platform::Point;
using Part = TipsView::Part;

TipsWidget::TipsWidget(const TipsWidgetRichText& text, const TipsViewStyle& style,
                       std::function<void()> clickCallback, std::function<void()> closeCallback)
    : m_clickCallback(std::move(clickCallback)),
      m_closeCallback(std::move(closeCallback)),
      m_tipView(text, style) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_tipWindow =
      TransparentWindow::Create(m_tipView.Draw(), [this](const auto& event) { HandleEvent(event); });
  if (!m_tipWindow) kLog.Warning("TransparentWindow nil");
}

void TipsWidget::Show() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (m_tipWindow) m_tipWindow->ShowOnTop();
}

void TipsWidget::Hide() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (m_tipWindow) m_tipWindow->OrderOut();
}

void TipsWidget::Close() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_tipWindow.reset();
}

namespace {

/// A position that JavaScript gave may lie anywhere; one beyond the coordinates' range stays at their edge.
int Saturated(int64_t coordinate) {
  return static_cast<int>(std::clamp<int64_t>(coordinate, INT32_MIN, INT32_MAX));
}

Point FlipOnMainDisplay(Point point) {
  const platform::Rect main = platform::desktop::MainDisplay().bounds;
  kLog.Info("main display x:{}, y:{}, width:{}, height:{}", main.x, main.y, main.width, main.height);
  const Point flipped{point.x, Saturated(int64_t{main.height} - point.y)};
  kLog.Info("x:{}, y:{} -> x:{}, y:{}", point.x, point.y, flipped.x, flipped.y);
  return flipped;
}

}  // namespace

Point TipsWidget::BottomLeftOriginToTopLeftOrigin(Point point) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return FlipOnMainDisplay(point);
}

Point TipsWidget::TopLeftOriginToBottomLeftOrigin(Point point) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return FlipOnMainDisplay(point);
}

Point TipsWidget::GetPosition() const {
  platform::main_queue::RequireMainThread();
  kLog.Info("frame.origin x:{}, y:{}", m_frameOrigin.x, m_frameOrigin.y);
  return BottomLeftOriginToTopLeftOrigin(
      {m_frameOrigin.x, Saturated(int64_t{m_frameOrigin.y} + GetSize().height)});
}

void TipsWidget::SetPosition(Point position) {
  platform::main_queue::RequireMainThread();
  const Point origin =
      TopLeftOriginToBottomLeftOrigin({position.x, Saturated(int64_t{position.y} + GetSize().height)});
  kLog.Info("setFrameOrigin x:{}, y:{}", origin.x, origin.y);
  m_frameOrigin = origin;
  Place(position);
}

void TipsWidget::MoveTo(Point position) {
  // Dragged: the frame moves by as much, with its y the other way round.
  m_frameOrigin = {Saturated(int64_t{m_frameOrigin.x} + position.x - m_position.x),
                   Saturated(int64_t{m_frameOrigin.y} - (int64_t{position.y} - m_position.y))};
  Place(position);
}

void TipsWidget::Place(Point position) {
  m_position = position;
  if (m_tipWindow) m_tipWindow->Move(position);
}

void TipsWidget::HandleEvent(const TransparentWindow::Event& event) {
  using enum TransparentWindow::Event::Kind;
  const Part part = m_tipView.PartAt(event.inWindow);
  switch (event.kind) {
    case kMouseMoved:
      if (m_press && m_press->part == Part::kBackground) {
        MoveTo({event.onScreen.x - m_press->inWindow.x, event.onScreen.y - m_press->inWindow.y});
      } else {
        SetHovered(part);
      }
      break;
    case kMouseExited: SetHovered(Part::kBackground); break;
    case kMouseDown: m_press = {part, event.inWindow}; break;
    case kMouseUp:
      // A click begins and ends on the same part.
      if (const auto press = std::exchange(m_press, std::nullopt); !press || press->part != part) break;
      if (part == Part::kLink) LinkClicked();
      if (part == Part::kCloseButton) CloseButtonClicked();
      break;
    case kLost: CloseButtonClicked(); break;
  }
}

void TipsWidget::SetHovered(Part part) {
  if (m_tipView.SetHovered(part)) m_tipWindow->SetImage(m_tipView.Draw());
}

void TipsWidget::LinkClicked() {
  const auto scope = kLog.Scope();
  m_clickCallback();
}

void TipsWidget::CloseButtonClicked() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  m_tipWindow.reset();
  const auto closeCallback = std::move(m_closeCallback);  // since it may destroy this widget
  closeCallback();
}

}  // namespace HALVORAN_WIDGET
