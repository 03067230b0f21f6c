#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/include/UniqueFd.h"

namespace HALVORAN_SHM {

/// The numbers appear in the log.
enum ShmResult : int {
  kOk = 0,
  kCreationFailed = 100,
  kMappingFailed = 110,
  kOpeningFailed = 120,
};

/// One named POSIX shared-memory region, as one process sees it.
///
/// The creator owns the name: it goes with the creator's object or, failing that, when the process
/// exits normally. A reader never removes it, and keeps its mapping after the name has gone.
class Shm {
 public:
  /// `name` comes without the leading slash. Nothing is opened yet.
  Shm(const std::string& name, uint64_t size);
  Shm(const Shm&) = delete;
  Shm& operator=(const Shm&) = delete;
  ~Shm();

  /// Creates the region in place of any other of that name, zero-filled and for this user alone, or
  /// opens it read-only. After a failure `errno` tells why.
  ///
  /// Touching a page that does not exist raises SIGBUS. So creation reserves every page, and a
  /// region that is smaller than expected is not mapped; one that is cut short later is touched only
  /// through `TouchGuarded`.
  ShmResult CreateOrOpen(bool create);

  /// Unmaps and closes; the name stays.
  void Close();

  /// The mapping, empty while there is none. Only the creator may write to it.
  std::span<uint8_t> Bytes() const { return m_mapping; }

  /// Removes a name that somebody else left behind, if it exists.
  static void Remove(const std::string& name);

 private:
  /// Whether the open region is as large as expected.
  bool IsWhole() const;
  ShmResult Create();
  ShmResult Open();
  ShmResult Map(int protection);

  const std::string m_path;
  const uint64_t m_size;
  std::span<uint8_t> m_mapping;
  platform::UniqueFd m_fd;
  bool m_ownsName = false;
};

}  // namespace HALVORAN_SHM
