#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// The blocks that a client log file is made of: a header, a payload, and a zero byte.
namespace ostrel {

/// The size of the storage in which a block is filled.
inline constexpr size_t kBlockStorageSize = 153600;

/// A whole block that carries one of the appender's own notes, uncompressed.
std::string NoteBlock(std::string_view text);

/// Completes the block that `storage` holds and answers it. The answer is empty when there is no payload or
/// the header is impossible, so this is safe on whatever a cache file holds.
std::string CompleteBlock(std::span<const char> storage);

/// `CompleteBlock`, leaving the storage zeroed.
std::string TakeBlock(std::span<char> storage);

/// Fills a block with compressed lines. After every line the storage holds a block that `TakeBlock` can
/// complete, in this process or in the next.
class BlockWriter {
 public:
  /// `storage` must be zeroed.
  explicit BlockWriter(std::span<char> storage);
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// The bytes of header and payload so far.
  size_t Size() const { return m_size; }

  /// A line that does not fit is lost.
  void Append(std::string_view line);

  std::string Take();

 private:
  void Begin();

  std::span<char> m_storage;
  z_stream m_deflate{};
  size_t m_size = 0;
  uint16_t m_seq = 0;
};

}  // namespace ostrel
