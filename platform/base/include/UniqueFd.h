#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace platform {

/// Owns a file descriptor. It is false when made from the -1 of a failed call.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : m_fd(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  UniqueFd& operator=(UniqueFd other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
  }
  ~UniqueFd() {
    if (m_fd >= 0) close(m_fd);
  }

  int Get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }

  /// Hands the descriptor to another owner.
  [[nodiscard]] int Release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd = -1;
};

/// Writes all of `bytes`, through short and interrupted writes; on false, `errno` says why. Signal-safe.
inline bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace platform
