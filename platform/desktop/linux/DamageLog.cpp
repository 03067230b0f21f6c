#include "platform/desktop/linux/DamageLog.h"

#include <algorithm>
#include <unordered_set>

namespace platform::desktop {

DamageLog::DamageLog(const Connection& x) : m_x(x) {
  if (!x.Has(xcb_damage_id) || !x.Has(xcb_xfixes_id)) return;
  // Each extension must be told the version that we speak before its first request.
  auto damage =
      x.Ask(xcb_damage_query_version_reply, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, 1));
  m_isWorking = damage.Get() != nullptr && x.SpeaksXFixes();
  m_noticeType = xcb_get_extension_data(x, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
}

bool DamageLog::IsNotice(const xcb_generic_event_t& event) const {
  constexpr uint8_t kSentByClient = 0x80;
  return m_isWorking && (event.response_type & ~kSentByClient) == m_noticeType;
}

void DamageLog::Note(const xcb_generic_event_t& notice) {
  const auto& drawn = reinterpret_cast<const xcb_damage_notify_event_t&>(notice);
  const auto follower = m_followers.find(drawn.drawable);
  if (follower != m_followers.end() && !std::exchange(follower->second.isNoticed, true)) ++m_notices;
}

std::vector<DamageLog::Answer> DamageLog::Ask(std::span<const xcb_window_t> windows) {
  std::vector<Answer> answers(windows.size());
  if (!m_isWorking) return answers;
  // Asked about the same windows as the last time, and told of nothing since, all is as it was.
  const bool isSameWindows = std::ranges::equal(windows, m_asked);
  if (isSameWindows && m_notices == 0) {
    for (Answer& answer : answers) answer.isUntouched = true;
    return answers;
  }
  m_notices = 0;
  if (!isSameWindows) {
    m_asked.assign(windows.begin(), windows.end());
    const std::unordered_set<xcb_window_t> asked(windows.begin(), windows.end());
    std::erase_if(m_followers, [&](const auto& entry) { return !asked.contains(entry.first); });
  }
  for (size_t i = 0; i < windows.size(); ++i) {
    auto [follower, isNew] = m_followers.try_emplace(windows[i]);
    if (isNew) {
      // Everything up to here counts as drawn, so only what comes later is worth asking about.
      follower->second = {Resource<&xcb_damage_destroy>(m_x), Resource<&xcb_xfixes_destroy_region>(m_x)};
      xcb_damage_create(m_x, follower->second.damage, windows[i], XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_xfixes_create_region(m_x, follower->second.parts, 0, nullptr);
      continue;
    }
    // The report level sends one notice when the damage stops being empty, so without one it still is.
    if (!std::exchange(follower->second.isNoticed, false)) {
      answers[i].isUntouched = true;
      continue;
    }
    xcb_damage_subtract(m_x, follower->second.damage, XCB_NONE, follower->second.parts);
    answers[i].parts =
        m_x.Ask(xcb_xfixes_fetch_region_reply, xcb_xfixes_fetch_region(m_x, follower->second.parts));
  }
  return answers;
}

std::optional<Region> DamageLog::Read(Answer& answer) {
  if (answer.isUntouched) return Region();
  const auto reply = answer.parts.Get();
  if (!reply) return std::nullopt;
  return Region(std::span(xcb_xfixes_fetch_region_rectangles(reply.get()),
                          xcb_xfixes_fetch_region_rectangles_length(reply.get())));
}

}  // namespace platform::desktop
