#include "libs/log-store/src/client-log/Block.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "libs/log-store/src/client-log/LocalTime.h"

namespace ostrel {
namespace {

// 6 and 7 are the enciphered forms of these two. We never write them, but pass one on that a cache file
// holds.
constexpr uint8_t kLowestMagic = 6;
constexpr uint8_t kPlainMagic = 8;
constexpr uint8_t kCompressedMagic = 9;

struct [[gnu::packed]] BlockHeader {
  uint8_t magic;
  uint16_t seq;
  uint8_t beginHour;
  uint8_t endHour;
  uint32_t length;
  std::array<char, 64> key;
};
static_assert(sizeof(BlockHeader) == 73 && std::endian::native == std::endian::little);

uint8_t CurrentHour() { return static_cast<uint8_t>(LocalTime(std::time(nullptr)).tm_hour); }

std::string Assemble(const BlockHeader& header, std::string_view payload) {
  std::string block(reinterpret_cast<const char*>(&header), sizeof header);
  block += payload;
  block += '\0';
  return block;
}

}  // namespace

std::string NoteBlock(std::string_view text) {
  const uint8_t hour = CurrentHour();
  return Assemble({.magic = kPlainMagic,
                   .beginHour = hour,
                   .endHour = hour,
                   .length = static_cast<uint32_t>(text.size())},
                  text);
}

std::string CompleteBlock(std::span<const char> storage) {
  std::string block;
  if (BlockHeader header{}; storage.size() >= sizeof header) {
    std::memcpy(&header, storage.data(), sizeof header);
    const std::span<const char> room = storage.subspan(sizeof header);
    if (header.magic >= kLowestMagic && header.magic <= kCompressedMagic && header.beginHour < 24 &&
        header.length > 0 && header.length <= room.size()) {
      header.endHour = CurrentHour();
      block = Assemble(header, {room.data(), header.length});
    }
  }
  return block;
}

std::string TakeBlock(std::span<char> storage) {
  std::string block = CompleteBlock(storage);
  std::ranges::fill(storage, '\0');
  return block;
}

BlockWriter::BlockWriter(std::span<char> storage) : m_storage(storage) {
  if (deflateInit2(&m_deflate, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
}

BlockWriter::~BlockWriter() { deflateEnd(&m_deflate); }

void BlockWriter::Begin() {
  deflateReset(&m_deflate);
  if (++m_seq == 0) m_seq = 1;
  const uint8_t hour = CurrentHour();
  const BlockHeader header{.magic = kCompressedMagic, .seq = m_seq, .beginHour = hour, .endHour = hour};
  std::memcpy(m_storage.data(), &header, sizeof header);
  m_size = sizeof header;
}

void BlockWriter::Append(std::string_view line) {
  if (m_size == 0) Begin();
  // Asked beforehand: a stream that ran out of room halfway could not go on.
  constexpr size_t kFlushMarkerSize = 6;
  const std::span<char> room = m_storage.subspan(m_size);
  if (deflateBound(&m_deflate, line.size()) + kFlushMarkerSize > room.size()) return;

  m_deflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(line.data()));
  m_deflate.avail_in = static_cast<uInt>(line.size());
  m_deflate.next_out = reinterpret_cast<Bytef*>(room.data());
  m_deflate.avail_out = static_cast<uInt>(room.size());
  deflate(&m_deflate, Z_SYNC_FLUSH);
  m_size += room.size() - m_deflate.avail_out;

  // The length comes last, so that a crash never leaves it covering half a line.
  const auto length = static_cast<uint32_t>(m_size - sizeof(BlockHeader));
  std::memcpy(m_storage.data() + offsetof(BlockHeader, length), &length, sizeof length);
}

std::string BlockWriter::Take() { return TakeBlock(m_storage.first(std::exchange(m_size, 0))); }

}  // namespace ostrel
