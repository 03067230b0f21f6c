#pragma once

#include <cstdint>
#include <optional>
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

/// What a reader found under a name that is not a region of this user's alone.
struct Stranger {
  uint32_t owner = 0;
  uint32_t mode = 0;  ///< With the bits of its type.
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
  /// Anybody may make a name, so a reader opens only a regular object of this user's with mode 0600, which
  /// is how a writer creates it. Anything else fails with `kOpeningFailed` and EPERM, and `Refused` tells
  /// what it was.
  ///
  /// Touching a page that does not exist raises SIGBUS. So creation reserves every page, and a
  /// region that is smaller than expected is not mapped; one that is cut short later is touched only
  /// through `TouchGuarded`.
  ShmResult CreateOrOpen(bool create);

  /// Unmaps and closes; the name stays.
  void Close();

  /// What the name held when the last opening refused it.
  std::optional<Stranger> Refused() const { return m_refused; }

  /// The mapping, empty while there is none. Only the creator may write to it.
  std::span<uint8_t> Bytes() const { return m_mapping; }

  /// Removes a name that somebody else left behind, if it exists.
  static void Remove(const std::string& name);

  /// The size of the shared memory that every region of the machine draws on; 0 when it cannot be had.
  static uint64_t SpaceInAll();

 private:
  ShmResult Create();
  ShmResult Open();
  ShmResult Map(int protection);

  const std::string m_path;
  const uint64_t m_size;
  std::span<uint8_t> m_mapping;
  platform::UniqueFd m_fd;
  bool m_ownsName = false;
  std::optional<Stranger> m_refused;
};

}  // namespace HALVORAN_SHM
