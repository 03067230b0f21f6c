#pragma once

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {

/// Gives close-on-exec to the descriptors that appear while it lives, or until `Sweep`. Some libraries make
/// theirs without it, such as the socket pairs with which GStreamer wakes its threads; a program that any
/// thread of ours starts would otherwise inherit them. Descriptors that another thread opens meanwhile get it
/// too, which none of ours lacks anyway.
class NewDescriptorsCloseOnExec {
 public:
  NewDescriptorsCloseOnExec() : m_before(OpenDescriptors()) {}
  ~NewDescriptorsCloseOnExec() { Sweep(); }
  NewDescriptorsCloseOnExec(const NewDescriptorsCloseOnExec&) = delete;
  NewDescriptorsCloseOnExec& operator=(const NewDescriptorsCloseOnExec&) = delete;

  /// Does it now for those that appeared since it was made.
  void Sweep() const {
    for (const int fd : OpenDescriptors()) {
      if (std::ranges::binary_search(m_before, fd)) continue;
      const int flags = fcntl(fd, F_GETFD);
      if (flags >= 0 && (flags & FD_CLOEXEC) == 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
  }

 private:
  /// Sorted.
  static std::vector<int> OpenDescriptors() {
    std::vector<int> open;
    DIR* listing = opendir("/proc/self/fd");
    if (!listing) return open;
    const int own = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
      if (entry->d_name[0] == '.') continue;
      if (const int fd = std::atoi(entry->d_name); fd != own) open.push_back(fd);
    }
    closedir(listing);
    std::ranges::sort(open);
    return open;
  }

  std::vector<int> m_before;
};

}  // namespace platform
