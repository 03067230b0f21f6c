#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "platform/desktop/linux/Reply.h"

namespace platform::desktop {

/// The value of a window's property. Any client can store anything there, so a value of the wrong
/// width reads as empty, like that of a missing property or window.
class Property {
 public:
  Property(Reply<xcb_get_property_reply_t> reply) : m_reply(std::move(reply)) {}

  xcb_atom_t Type() const { return m_reply ? m_reply->type : xcb_atom_t{XCB_NONE}; }
  bool Exists() const { return Type() != XCB_NONE; }

  std::string_view Text() const {
    const auto bytes = Items<char>();
    return {bytes.data(), bytes.size()};
  }

  /// Numbers, atoms or windows.
  std::span<const uint32_t> Words() const { return Items<uint32_t>(); }

  std::optional<uint32_t> Word() const {
    return Words().empty() ? std::nullopt : std::optional(Words().front());
  }

  bool Contains(uint32_t word) const {
    const auto words = Words();
    return std::find(words.begin(), words.end(), word) != words.end();
  }

 private:
  template <typename T>
  std::span<const T> Items() const {
    if (!m_reply || m_reply->format != 8 * sizeof(T)) return {};
    return {static_cast<const T*>(xcb_get_property_value(m_reply.get())), m_reply->value_len};
  }

  Reply<xcb_get_property_reply_t> m_reply;
};

using PendingProperty = Pending<xcb_get_property_reply_t>;

}  // namespace platform::desktop
