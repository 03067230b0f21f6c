#include "addons/halvoran-widget/src/TipsWindowImpl.h"

#include "addons/halvoran-widget/src/Log.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_WIDGET {
namespace {

constexpr TipsViewStyle kStyle{.maxWidth = 243, .maxLineCount = 3};

}  // namespace

TipsWindowImpl::TipsWindowImpl(int id) : m_id(id) { const auto scope = kLog.Scope(); }

TipsWindowImpl::~TipsWindowImpl() { const auto scope = kLog.Scope(); }

bool TipsWindowImpl::Create(const std::string& text) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (m_widget) {
    kLog.Warning("duplicate create");
    return true;
  }
  auto widget = std::make_unique<TipsWidget>(
      TipsWidgetRichText::Parse(text), kStyle, [this] { onTipsWindowLinkClicked(); },
      [this] { onTipsWindowCloseClicked(); });
  if (!widget->HasWindow()) return false;
  m_widget = std::move(widget);
  kLog.Info("tips window:{} created, text:{}", m_id, text);
  return true;
}

void TipsWindowImpl::Show(int timeoutMs) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (!m_widget) {
    kLog.Warning("tips window not created");
    return;
  }
  kLog.Info("show tips window:{}, timeout close:{}", m_id, timeoutMs);
  m_widget->Show();
  m_timer.StartOnce(std::chrono::milliseconds(timeoutMs), [this] { onTimerExpired(); });
}

void TipsWindowImpl::Close() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  closeTipsWindow();
}

void TipsWindowImpl::MoveWindow(int x, int y) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  kLog.Info("move window:{} x:{}, y:{}", m_id, x, y);
  m_widget->SetPosition({x, y});
}

void TipsWindowImpl::GetSize(int& width, int& height) const {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  const platform::Size size = m_widget->GetSize();
  width = size.width;
  height = size.height;
  kLog.Info("tips window:{} size width:{}, height:{}", m_id, width, height);
}

void TipsWindowImpl::GetPos(int& x, int& y) const {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  const platform::Point position = m_widget->GetPosition();
  x = position.x;
  y = position.y;
  kLog.Info("tips window:{} position x:{}, y:{}", m_id, x, y);
}

void TipsWindowImpl::onTipsWindowLinkClicked() {
  const auto scope = kLog.Scope();
  if (!m_callback) return;
  kLog.Info("window:{}, link click callback called", m_id);
  m_callback(m_id, CallbackAction::kLinkClicked);
}

void TipsWindowImpl::onTipsWindowCloseClicked() {
  const auto scope = kLog.Scope();
  closeTipsWindow();
}

void TipsWindowImpl::onTimerExpired() {
  const auto scope = kLog.Scope();
  closeTipsWindow();
}

void TipsWindowImpl::closeTipsWindow() {
  const auto scope = kLog.Scope();
  kLog.Info("close window:{}", m_id);
  m_timer.Stop();
  m_widget->Close();
  if (const Callback callback = std::exchange(m_callback, nullptr)) {
    kLog.Info("window:{} close callback called", m_id);
    callback(m_id, CallbackAction::kClosed);
  }
}

}  // namespace HALVORAN_WIDGET
