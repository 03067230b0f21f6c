/*
 * Keeps frames in sealed memory files and counts each mapping against one bound for the process. A
 * sender's pool hands out an idle buffer of the right size or creates one, and gets it back when
 * the last reference goes. A receiver maps the peer's descriptor for reading and finds the mapping
 * again by id and size.
 */
#include "platform/engine-kit/linux/FrameBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace platform::engine_kit {
namespace {

/// How many buffers a pool keeps idle and a receiver keeps mapped.
constexpr size_t kBuffersKept = 4;

/// Where the size of the shared memory cannot be had.
constexpr uint64_t kFallbackLimit = uint64_t{1} << 30;

uint64_t DefaultLimit() {
  struct statvfs shared {};
  // A tmpfs mounted without a size limit reports 0 blocks, which would make the bound 0.
  if (statvfs("/dev/shm", &shared) != 0 || shared.f_blocks == 0) return kFallbackLimit;
  // 2,097,152 blocks of 4096 bytes are 8 GiB, which gives 2 GiB.
  return uint64_t{shared.f_blocks} * shared.f_frsize / 4;
}

}  // namespace

MemoryBound& FrameMemory() {
  // Never destroyed: the threads of sources may push frames while the process exits.
  static MemoryBound* const memory = new MemoryBound(DefaultLimit());
  return *memory;
}

void* FrameBuffer::Map(int fd, size_t size, int protection, int flags) {
  // Reserved before mapping; either the failure below or the destructor gives the same `size`
  // back.
  if (FrameMemory().Reserve(size, 1) == 0) return nullptr;
  void* data = mmap(nullptr, size, protection, flags, fd, 0);
  if (data != MAP_FAILED) return data;
  FrameMemory().Release(size);
  return nullptr;
}

std::unique_ptr<FrameBuffer> FrameBuffer::Create(size_t size) {
  static std::atomic<uint64_t> s_lastId = 0;

  UniqueFd fd(memfd_create("halvoran-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  // `fallocate` takes the pages now, so that a lack of memory fails here and not as a SIGBUS at
  // the first write. There is no seal against writing, as a reused buffer is written again.
  if (!fd || fallocate(fd.Get(), 0, 0, static_cast<off_t>(size)) != 0 ||
      fcntl(fd.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
    return nullptr;
  }
  void* data = Map(fd.Get(), size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE);
  if (!data) return nullptr;
  return std::unique_ptr<FrameBuffer>(new FrameBuffer(++s_lastId, std::move(fd), data, size));
}

std::unique_ptr<FrameBuffer> FrameBuffer::Open(uint64_t id, const UniqueFd& descriptor, size_t size,
                                               size_t most) {
  const int fd = descriptor.Get();
  const int seals = fcntl(fd, F_GET_SEALS);
  struct stat status {};
  // Without the seal a peer could truncate the file after the size check, and reading past its new
  // end would raise SIGBUS.
  if (seals < 0 || !(seals & F_SEAL_SHRINK) || fstat(fd, &status) != 0 ||
      static_cast<size_t>(status.st_size) < size || static_cast<size_t>(status.st_size) > most) {
    return nullptr;
  }
  void* data = Map(fd, size, PROT_READ, MAP_SHARED);
  if (!data) return nullptr;
  return std::unique_ptr<FrameBuffer>(new FrameBuffer(id, UniqueFd(), data, size));
}

FrameBuffer::FrameBuffer(uint64_t id, UniqueFd descriptor, void* data, size_t size)
    : m_id(id), m_descriptor(std::move(descriptor)), m_data(static_cast<uint8_t*>(data)), m_size(size) {}

FrameBuffer::~FrameBuffer() {
  munmap(m_data, m_size);
  FrameMemory().Release(m_size);
}

// Owned by the pool and by the deleter of each buffer handed out, so that a frame may outlive its
// pool.
struct FramePool::Spares {
  std::unique_ptr<FrameBuffer> Take(size_t size) {
    const std::scoped_lock lock(mutex);
    std::erase_if(buffers, [&](const auto& buffer) { return buffer->Size() != size; });
    if (buffers.empty()) return nullptr;
    auto buffer = std::move(buffers.back());
    buffers.pop_back();
    return buffer;
  }

  void Return(std::unique_ptr<FrameBuffer> buffer) {
    const std::scoped_lock lock(mutex);
    if (buffers.size() < kBuffersKept) buffers.push_back(std::move(buffer));
  }

  std::mutex mutex;
  std::vector<std::unique_ptr<FrameBuffer>> buffers;
};

FramePool::FramePool() : m_spares(std::make_shared<Spares>()) {}

std::shared_ptr<FrameBuffer> FramePool::Acquire(size_t size) {
  std::unique_ptr<FrameBuffer> buffer = m_spares->Take(size);
  if (!buffer) buffer = FrameBuffer::Create(size);
  if (!buffer) return nullptr;
  return {buffer.release(),
          [spares = m_spares](FrameBuffer* used) { spares->Return(std::unique_ptr<FrameBuffer>(used)); }};
}

void FramePool::Trim() {
  // Buffers still in use come back later through their deleter and may be kept again.
  const std::scoped_lock lock(m_spares->mutex);
  m_spares->buffers.clear();
}

std::shared_ptr<const FrameBuffer> FrameMappings::Map(uint64_t id, const UniqueFd& descriptor, size_t size,
                                                      size_t most) {
  const auto found = std::ranges::find_if(
      m_recent, [&](const auto& buffer) { return buffer->Id() == id && buffer->Size() == size; });
  if (found != m_recent.end()) {
    // With A, B, C, D and a hit on C the order becomes C, A, B, D, so that the one dropped is the
    // least recently used.
    std::rotate(m_recent.begin(), found, found + 1);
  } else if (auto opened = FrameBuffer::Open(id, descriptor, size, most)) {
    m_recent.push_front(std::move(opened));
    // Drops only this reference: a picture still held elsewhere keeps its mapping.
    if (m_recent.size() > kBuffersKept) m_recent.pop_back();
  } else {
    return nullptr;
  }
  return m_recent.front();
}

}  // namespace platform::engine_kit
