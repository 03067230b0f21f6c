#pragma once

#include <map>
#include <string>

namespace platform::engine_kit {

/// Whose video, or whose sound, the local user lets through.
class ReceptionFilter {
 public:
  void MuteAll(bool mute) {
    m_allMuted = mute;
    m_exceptions.clear();
  }
  void Mute(const std::string& uid, bool mute) { m_exceptions[uid] = mute; }

  bool Admits(const std::string& uid) const {
    const auto found = m_exceptions.find(uid);
    return enabled && !(found == m_exceptions.end() ? m_allMuted : found->second);
  }

  bool enabled = true;

 private:
  bool m_allMuted = false;
  std::map<std::string, bool> m_exceptions;
};

/// The local user's choices about what to receive, apart from single subscriptions.
struct Reception {
  bool autoSubscribe = true;
  ReceptionFilter video;
  ReceptionFilter audio;
};

}  // namespace platform::engine_kit
