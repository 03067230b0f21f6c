#include "libs/log-store/src/client-log/BlockCache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>

#include "libs/log-store/src/client-log/Block.h"
#include "platform/base/include/OwnFolder.h"

namespace ostrel {

BlockCache::BlockCache(const std::string& file) {
  if (!Map(file)) m_heap.resize(kBlockStorageSize);
}

BlockCache::~BlockCache() {
  if (m_mapping != nullptr) munmap(m_mapping, kBlockStorageSize);
}

std::span<char> BlockCache::Storage() {
  return {m_mapping != nullptr ? m_mapping : m_heap.data(), kBlockStorageSize};
}

std::span<char> BlockCache::Spare() {
  m_spare.resize(kBlockStorageSize);
  return m_spare;
}

bool BlockCache::Map(const std::string& file) {
  platform::UniqueFd cache = platform::OpenOwnFileIn(file, O_RDWR | O_CREAT);
  if (!cache || flock(cache.Get(), LOCK_EX | LOCK_NB) != 0) return false;

  // A file of another size was cut short or is not a cache, and starts afresh.
  if (lseek(cache.Get(), 0, SEEK_END) != kBlockStorageSize && ftruncate(cache.Get(), 0) != 0) return false;
  // With its space reserved, a full disk fails here and not with SIGBUS at some later line.
  if (posix_fallocate(cache.Get(), 0, kBlockStorageSize) != 0) return false;
  void* mapping = mmap(nullptr, kBlockStorageSize, PROT_READ | PROT_WRITE, MAP_SHARED, cache.Get(), 0);
  if (mapping == MAP_FAILED) return false;
  m_mapping = static_cast<char*>(mapping);
  m_file = std::move(cache);
  return true;
}

}  // namespace ostrel
