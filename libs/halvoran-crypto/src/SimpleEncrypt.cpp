#include "libs/halvoran-crypto/src/SimpleEncrypt.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <span>
#include <string_view>

namespace HALVORAN_CRYPTO {
namespace {

constexpr std::string_view kSeedText = HALVORAN_SCRAMBLER_SEED;
constexpr size_t kCacheLine = 64;

uint32_t GeneratorSeed(const uint8_t* key, uint32_t length) {
  sha512_ctx context;
  sha512_init(&context);
  sha512_update(&context, length, key);
  std::array<uint8_t, 4> digest;
  sha512_digest(&context, digest.size(), digest.data());
  return uint32_t{digest[0]} << 24 | uint32_t{digest[1]} << 16 | uint32_t{digest[2]} << 8 | digest[3];
}

/// Every video frame passes through here, so it writes whole, aligned cache lines with explicit
/// vectors. `table` is one period followed by one more cache line.
template <size_t VectorSize>
[[gnu::always_inline]] inline void XorWithVectors(const uint8_t* source, size_t length, uint8_t* destination,
                                                  std::span<const uint8_t> table) {
  using Vector [[gnu::vector_size(VectorSize)]] = uint8_t;
  const size_t period = table.size() - kCacheLine;
  const size_t head = std::min(length, -reinterpret_cast<uintptr_t>(destination) % kCacheLine);

  size_t done = 0;
  size_t phase = 0;
  for (; done < head; ++done) destination[done] = source[done] ^ table[phase++];
  for (; length - done >= kCacheLine; done += kCacheLine) {
#pragma GCC unroll 4
    for (size_t lane = 0; lane < kCacheLine; lane += VectorSize) {
      Vector data;
      Vector mask;
      std::memcpy(&data, source + done + lane, VectorSize);
      std::memcpy(&mask, table.data() + phase + lane, VectorSize);
      data ^= mask;
      std::memcpy(destination + done + lane, &data, VectorSize);
    }
    phase += kCacheLine;
    if (phase >= period) phase -= period;
  }
  for (; done < length; ++done) destination[done] = source[done] ^ table[phase++];
}

#ifdef __x86_64__
[[gnu::target("avx2")]] void XorWithAvx2(const uint8_t* source, size_t length, uint8_t* destination,
                                         std::span<const uint8_t> table) {
  XorWithVectors<32>(source, length, destination, table);
}
#endif

void Xor(const uint8_t* source, size_t length, uint8_t* destination, std::span<const uint8_t> table) {
#ifdef __x86_64__
  if (__builtin_cpu_supports("avx2")) return XorWithAvx2(source, length, destination, table);
#endif
  XorWithVectors<16>(source, length, destination, table);
}

}  // namespace

SimpleEncryptBase::SimpleEncryptBase(uint32_t tableSize)
    : m_period(tableSize - tableSize % kBlockSize), m_table(m_period + kCacheLine) {
  init(reinterpret_cast<const uint8_t*>(kSeedText.data()), kSeedText.size());
}

bool SimpleEncryptBase::init(const uint8_t* key, uint32_t length) {
  if (!key || length == 0) return false;

  // The standard fixes this generator's output, so writer and reader agree whoever compiled them.
  std::mt19937 generator(GeneratorSeed(key, length));
  std::generate_n(m_table.begin(), m_period, [&] { return static_cast<uint8_t>(generator() % 255); });
  std::copy_n(m_table.begin(), kCacheLine, m_table.begin() + m_period);
  return true;
}

bool SimpleEncryptBase::encrypt(const uint8_t* source, uint32_t length, uint8_t* destination) const {
  const uint32_t scrambled = length - length % kBlockSize;
  Xor(source, scrambled, destination, m_table);
  if (source != destination) std::copy(source + scrambled, source + length, destination + scrambled);
  return true;
}

bool SimpleEncryptBase::encrypt(uint8_t* buffer, uint32_t& length) const {
  return encrypt(buffer, length, buffer);
}

}  // namespace HALVORAN_CRYPTO
