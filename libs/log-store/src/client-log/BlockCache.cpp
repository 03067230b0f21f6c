#include "libs/log-store/src/client-log/BlockCache.h"

#include <fcntl.h>
#include <sys/file.h>

#include <ios>

#include "libs/log-store/src/client-log/Block.h"

namespace ostrel {

BlockCache::BlockCache(const std::string& file) {
  if (!Map(file)) m_heap.resize(kBlockStorageSize);
}

std::span<char> BlockCache::Storage() {
  return {m_mapping.is_open() ? m_mapping.data() : m_heap.data(), kBlockStorageSize};
}

bool BlockCache::Map(const std::string& file) {
  platform::UniqueFd lock(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!lock || flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) return false;

  // A file of another size was cut short or is not a cache, and starts afresh.
  if (lseek(lock.Get(), 0, SEEK_END) != kBlockStorageSize && ftruncate(lock.Get(), 0) != 0) return false;
  // With its space reserved, a full disk fails here and not with SIGBUS at some later line.
  if (posix_fallocate(lock.Get(), 0, kBlockStorageSize) != 0) return false;
  try {
    m_mapping.open(file, boost::iostreams::mapped_file::readwrite, kBlockStorageSize);
  } catch (const std::ios::failure&) {
    return false;
  }
  m_lock = std::move(lock);
  return true;
}

}  // namespace ostrel
