// Pictures travel in anonymous shared memory: the sender copies a frame once, however many
// receivers it has, and they read it in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/base/include/MemoryBound.h"
#include "platform/base/include/UniqueFd.h"

namespace platform::engine_kit {

/// What the process maps of frames, its own and its peers': every participant of a meeting lends us buffers
/// of the sizes that it likes, so the whole has a bound as each stream has. A quarter of the shared memory's
/// size is more than a meeting ever needs.
MemoryBound& FrameMemory();

/// Mapped memory that can be handed to another process, and that cannot shrink under a reader. It counts in
/// the process-wide bound on frame memory while it lasts.
class FrameBuffer {
 public:
  /// A new one to write to; null when the system or the bound has no room.
  static std::unique_ptr<FrameBuffer> Create(size_t size);
  /// A peer's, to read `size` bytes of; null unless it is sealed against shrinking, holds `size` bytes and no
  /// more than `most`, and fits in the bound. Its pages are read only when somebody reads the picture, so
  /// memory that the peer left sparse costs nothing before.
  static std::unique_ptr<FrameBuffer> Open(uint64_t id, const UniqueFd& descriptor, size_t size, size_t most);

  ~FrameBuffer();
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;

  uint64_t Id() const { return m_id; }
  /// Only a created buffer keeps its descriptor.
  int Descriptor() const { return m_descriptor.Get(); }
  uint8_t* Data() { return m_data; }
  const uint8_t* Data() const { return m_data; }
  size_t Size() const { return m_size; }

 private:
  FrameBuffer(uint64_t id, UniqueFd descriptor, void* data, size_t size);
  /// Maps `size` bytes of `fd` once they fit in the bound; null otherwise.
  static void* Map(int fd, size_t size, int protection, int flags);

  uint64_t m_id;
  UniqueFd m_descriptor;
  uint8_t* m_data;
  size_t m_size;
};

/// A sender's buffers. One is used again once the last reference to it is gone. For any thread.
class FramePool {
 public:
  FramePool();

  /// Null when the system has no room.
  std::shared_ptr<FrameBuffer> Acquire(size_t size);
  /// Frees the buffers that are not in use.
  void Trim();

 private:
  struct Spares;
  std::shared_ptr<Spares> m_spares;
};

/// A receiver's mappings of one stream's buffers, kept because the same few come again and again.
class FrameMappings {
 public:
  /// Null when `FrameBuffer::Open` refuses the buffer.
  std::shared_ptr<const FrameBuffer> Map(uint64_t id, const UniqueFd& descriptor, size_t size, size_t most);

 private:
  std::deque<std::shared_ptr<const FrameBuffer>> m_recent;  // newest first
};

}  // namespace platform::engine_kit
