// The server tells what is drawn into a window. A picture that keeps the one before it need only redraw that.
#pragma once

#include <xcb/damage.h>
#include <xcb/xfixes.h>

#include <span>
#include <unordered_map>
#include <vector>

#include "platform/desktop/linux/Connection.h"
#include "platform/desktop/linux/Region.h"
#include "platform/desktop/linux/Resource.h"

namespace platform::desktop {

/// What has been drawn into some windows, and into the windows inside them. Its notices arrive as events of
/// its connection: `IsNotice` tells them apart, and `Note` takes them. Used by one thread at a time.
class DamageLog {
 public:
  /// What has been drawn into one window: nothing, or what the server is asked.
  struct Answer {
    bool isUntouched = false;
    Pending<xcb_xfixes_fetch_region_reply_t> parts;
  };

  explicit DamageLog(const Connection& x);

  bool IsNotice(const xcb_generic_event_t& event) const;

  /// The server tells once that a window has been drawn into, until it is asked what.
  void Note(const xcb_generic_event_t& notice);

  /// Asks what has been drawn into each of `windows` since the last call, in the window's coordinates, and
  /// forgets the windows that are not among them. Only those with a notice cost a request. Collect each
  /// answer with `Read` after sending the other requests of the moment, so that all share one round trip.
  std::vector<Answer> Ask(std::span<const xcb_window_t> windows);

  /// Stops following a window until the next `Ask`, which then knows nothing of what has been drawn into it.
  void Forget(xcb_window_t window) {
    m_followers.erase(window);
    m_asked.clear();  // so that the next question is not taken for the last one again
  }

  /// Whether no window of the last question has been drawn into since, and none has been forgotten.
  bool IsQuiet() const { return m_isWorking && m_notices == 0 && !m_asked.empty(); }

  /// Null when nothing is known, which is so for a window that was not asked about the last time, and
  /// without a server that can tell: then all of it may have changed.
  static std::optional<Region> Read(Answer& answer);

 private:
  struct Follower {
    Resource<&xcb_damage_destroy> damage;
    Resource<&xcb_xfixes_destroy_region> parts;
    bool isNoticed = false;  ///< Whether a notice has come since the last question.
  };

  const Connection& m_x;
  bool m_isWorking = false;
  uint8_t m_noticeType = 0;
  std::unordered_map<xcb_window_t, Follower> m_followers;
  std::vector<xcb_window_t> m_asked;  ///< At the last question, in that order.
  size_t m_notices = 0;               ///< Followers noticed since the last question.
};

}  // namespace platform::desktop
