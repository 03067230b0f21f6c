#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <string_view>

namespace HALVORAN_COMMON {

/// A number to be written with "0x" and hexadecimal digits.
struct Hex {
  uintptr_t value;
};

/// Builds a text without the heap, a lock or a locale, as a signal handler must. What does not fit is cut.
template <size_t Capacity>
class SignalSafeText {
 public:
  SignalSafeText& operator<<(std::string_view text) {
    m_size += text.copy(m_bytes.data() + m_size, Capacity - m_size);
    m_bytes[m_size] = '\0';
    return *this;
  }
  SignalSafeText& operator<<(std::integral auto number) { return AppendNumber(number, 10); }
  SignalSafeText& operator<<(Hex number) { return (*this << "0x").AppendNumber(number.value, 16); }

  void Clear() { m_bytes[m_size = 0] = '\0'; }

  std::string_view View() const { return {m_bytes.data(), m_size}; }
  const char* CString() const { return m_bytes.data(); }

 private:
  SignalSafeText& AppendNumber(std::integral auto number, int base) {
    std::array<char, 24> digits{};
    return *this << std::string_view(digits.data(),
                                     std::to_chars(digits.begin(), digits.end(), number, base).ptr);
  }

  std::array<char, Capacity + 1> m_bytes{};
  size_t m_size = 0;
};

}  // namespace HALVORAN_COMMON
