// Pictures travel in anonymous shared memory: the sender copies a frame once, however many
// receivers it has, and they read it in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/base/include/UniqueFd.h"

namespace platform::engine_kit {

/// Mapped memory that can be handed to another process, and that cannot shrink under a reader.
class FrameBuffer {
 public:
  /// A new one to write to; null when the system has no room.
  static std::unique_ptr<FrameBuffer> Create(size_t size);
  /// A peer's, to read; null unless it is sealed against shrinking and holds `size` bytes.
  static std::unique_ptr<FrameBuffer> Open(uint64_t id, const UniqueFd& descriptor, size_t size);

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
  std::shared_ptr<const FrameBuffer> Map(uint64_t id, const UniqueFd& descriptor, size_t size);

 private:
  std::deque<std::shared_ptr<const FrameBuffer>> m_recent;  // newest first
};

}  // namespace platform::engine_kit
