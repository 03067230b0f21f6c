#pragma once

#include <boost/iostreams/device/mapped_file.hpp>

#include <span>
#include <string>
#include <vector>

#include "platform/base/include/UniqueFd.h"

namespace ostrel {

/// The storage of the block being filled: a mapped file, so that the block survives a crash. The file serves
/// one process at a time. Another process, or one that cannot map it, gets heap memory instead.
class BlockCache {
 public:
  explicit BlockCache(const std::string& file);

  /// At first, whatever the previous run left.
  std::span<char> Storage();

 private:
  bool Map(const std::string& file);

  platform::UniqueFd m_lock;
  boost::iostreams::mapped_file m_mapping;
  std::vector<char> m_heap;
};

}  // namespace ostrel
