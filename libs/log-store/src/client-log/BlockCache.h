#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/base/include/UniqueFd.h"

namespace ostrel {

/// The storage of the block being filled: a mapped file, so that the block survives a crash. The file serves
/// one process at a time, and only if it is a file of ours alone (0600), not a link, in a folder of ours.
/// Another process, or one that cannot map it, gets heap memory instead.
class BlockCache {
 public:
  explicit BlockCache(const std::string& file);
  ~BlockCache();
  BlockCache(const BlockCache&) = delete;
  BlockCache& operator=(const BlockCache&) = delete;

  /// At first, whatever the previous run left.
  std::span<char> Storage();

  /// Zeroed heap memory of the same size, for a run that must leave what `Storage` holds to a later one.
  std::span<char> Spare();

 private:
  bool Map(const std::string& file);

  platform::UniqueFd m_file;  ///< Holds the lock that keeps other processes out.
  char* m_mapping = nullptr;
  std::vector<char> m_heap;
  std::vector<char> m_spare;
};

}  // namespace ostrel
