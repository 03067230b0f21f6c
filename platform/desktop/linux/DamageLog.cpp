#include "platform/desktop/linux/DamageLog.h"

namespace platform::desktop {

DamageLog::DamageLog(const Connection& x) : m_x(x) {
  if (!x.Has(xcb_damage_id) || !x.Has(xcb_xfixes_id)) return;
  // Each extension must be told the version that we speak before its first request.
  auto damage =
      x.Ask(xcb_damage_query_version_reply, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, 1));
  auto xfixes =
      x.Ask(xcb_xfixes_query_version_reply, xcb_xfixes_query_version(x, XCB_XFIXES_MAJOR_VERSION, 0));
  m_isWorking = damage.Get() != nullptr && xfixes.Get() != nullptr;
  m_noticeType = xcb_get_extension_data(x, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
}

bool DamageLog::IsNotice(const xcb_generic_event_t& event) const {
  constexpr uint8_t kSentByClient = 0x80;
  return m_isWorking && (event.response_type & ~kSentByClient) == m_noticeType;
}

std::vector<Pending<xcb_xfixes_fetch_region_reply_t>> DamageLog::Ask(std::span<const xcb_window_t> windows) {
  std::vector<Pending<xcb_xfixes_fetch_region_reply_t>> answers(windows.size());
  if (!m_isWorking) return answers;
  std::erase_if(m_followers,
                [&](const auto& entry) { return std::ranges::count(windows, entry.first) == 0; });
  for (size_t i = 0; i < windows.size(); ++i) {
    auto [follower, isNew] = m_followers.try_emplace(windows[i]);
    if (isNew) {
      // Everything up to here counts as drawn, so only what comes later is worth asking about.
      follower->second = {Resource<&xcb_damage_destroy>(m_x), Resource<&xcb_xfixes_destroy_region>(m_x)};
      xcb_damage_create(m_x, follower->second.damage, windows[i], XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_xfixes_create_region(m_x, follower->second.parts, 0, nullptr);
      continue;
    }
    xcb_damage_subtract(m_x, follower->second.damage, XCB_NONE, follower->second.parts);
    answers[i] = m_x.Ask(xcb_xfixes_fetch_region_reply, xcb_xfixes_fetch_region(m_x, follower->second.parts));
  }
  return answers;
}

std::optional<Region> DamageLog::Read(Pending<xcb_xfixes_fetch_region_reply_t>& answer) {
  const auto reply = answer.Get();
  if (!reply) return std::nullopt;
  Region drawn;
  for (const xcb_rectangle_t& part : std::span(xcb_xfixes_fetch_region_rectangles(reply.get()),
                                               xcb_xfixes_fetch_region_rectangles_length(reply.get()))) {
    drawn |= Rect{part.x, part.y, part.width, part.height};
  }
  return drawn;
}

}  // namespace platform::desktop
