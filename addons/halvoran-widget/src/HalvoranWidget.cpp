/*
 * Opens tips in a stack and closes gaps in it. createTipWindow numbers a tip, places it under the
 * open ones and keeps it in the map; closeTipWindow only asks it to close. The tip's own kClosed
 * callback then leads through OnTipAction to Remove, which destroys it and moves the later ones
 * up.
 */
#include "addons/halvoran-widget/src/HalvoranWidget.h"

#include "addons/halvoran-widget/src/Log.h"
#include "addons/halvoran-widget/src/TipsWindowImpl.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_WIDGET {
namespace {

constexpr size_t kMaxOpenTips = 3;
constexpr int kMaxId = 99'999'999;
constexpr int kTopMargin = 100;
constexpr int kGap = 10;

/// JavaScript may pass any number, so sums wrap around instead of overflowing.
int64_t WrappingSum(int64_t a, int64_t b) {
  // Unsigned addition wraps by definition, where signed overflow would be undefined.
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

platform::Size SizeOf(const TipsWindow& tip) {
  platform::Size size;
  tip.GetSize(size.width, size.height);
  return size;
}

}  // namespace

int64_t HalvoranWidget::createTipWindow(const WindowRect& rect, const std::string& text, int64_t timeoutMs) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (m_tipWindows.size() >= kMaxOpenTips) return -1;
  if (m_lastId == kMaxId) {
    kLog.Error("createTipWindow: id > 99999999");
    return -1;
  }
  const int id = ++m_lastId;
  auto tip = std::make_unique<TipsWindowImpl>(id);
  // The id is spent even when creation fails, so the next tip gets a higher one.
  if (!tip->Create(text)) return 0;
  tip->SetCallback(std::bind_front(&HalvoranWidget::OnTipAction, this));

  // A 300 wide tip in an 800 wide rect starts 250 from its left edge; a tip wider than the rect
  // gets a negative offset.
  const int64_t left = WrappingSum(rect.width, -SizeOf(*tip).width) / 2;
  int top = kTopMargin;
  // With two open tips, each 48 high, the third starts at 100 + 58 + 58 = 216.
  for (const auto& [openId, open] : m_tipWindows) top += SizeOf(*open).height + kGap;
  tip->MoveWindow(static_cast<int>(WrappingSum(rect.x, left)), static_cast<int>(WrappingSum(rect.y, top)));
  tip->Show(static_cast<int>(timeoutMs));
  m_tipWindows.emplace(id, std::move(tip));
  return id;
}

void HalvoranWidget::closeTipWindow(int64_t id) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (const auto tip = m_tipWindows.find(id); tip != m_tipWindows.end()) tip->second->Close();
}

void HalvoranWidget::OnTipAction(int id, TipsWindow::CallbackAction action) {
  // The tip leaves the map before the report, so a listener that opens another at once finds the
  // place free.
  if (action == TipsWindow::CallbackAction::kClosed) Remove(id);
  m_report(id, action);
}

void HalvoranWidget::Remove(int id) {
  // Read before the erase, which destroys the tip.
  const int freed = SizeOf(*m_tipWindows.at(id)).height + kGap;
  m_tipWindows.erase(id);
  for (const auto& [otherId, other] : m_tipWindows) {
    // Ids grow from top to bottom, so smaller ones lie above the gap and stay put.
    if (otherId < id) continue;
    platform::Point position;
    other->GetPos(position.x, position.y);
    other->MoveWindow(position.x, static_cast<int>(WrappingSum(position.y, -freed)));
  }
}

}  // namespace HALVORAN_WIDGET
