#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include "libs/halvoran-crypto/src/SimpleEncrypt.h"

namespace HALVORAN_CRYPTO {
namespace {

using Bytes = std::vector<uint8_t>;

/// Scrambling zeros lays the table bare.
Bytes TableOf(const IEncrypt& scrambler) {
  Bytes table(465);
  uint32_t length = table.size();
  scrambler.encrypt(table.data(), length);
  return table;
}

TEST(Scrambler, XorsWholeBlocksAndLeavesTheTailAtEveryAlignment) {
  const SimpleEncrypt495 scrambler;
  const Bytes table = TableOf(scrambler);

  for (const uint32_t length : {0, 30, 31, 100, 465, 466, 501, 30'000}) {
    Bytes plain(length);
    std::iota(plain.begin(), plain.end(), uint8_t{7});
    for (size_t offset = 0; offset < 64; ++offset) {
      Bytes expected(offset + length + 64, 0xEE);
      Bytes actual = expected;
      for (size_t i = 0; i < length; ++i) {
        expected[offset + i] = plain[i] ^ (i < length / 31 * 31 ? table[i % 465] : 0);
      }

      scrambler.encrypt(plain.data(), length, &actual[offset]);
      ASSERT_EQ(actual, expected) << length << " bytes at " << offset;

      uint32_t inPlace = length;
      scrambler.encrypt(&actual[offset], inPlace);
      ASSERT_TRUE(std::equal(plain.begin(), plain.end(), &actual[offset]))
          << length << " bytes at " << offset;
    }
  }
}

TEST(Scrambler, TableDependsOnTheKeyAlone) {
  SimpleEncrypt495 scrambler;
  const Bytes table = TableOf(scrambler);
  EXPECT_EQ(TableOf(SimpleEncrypt495()), table);
  EXPECT_GT(std::set(table.begin(), table.end()).size(), 150u);
  EXPECT_EQ(std::ranges::count(table, 255), 0);

  const uint8_t key[] = {'a', 'b', 'c'};
  EXPECT_FALSE(scrambler.init(nullptr, 3));
  EXPECT_FALSE(scrambler.init(key, 0));
  EXPECT_EQ(TableOf(scrambler), table);

  // SHA-512("abc") begins with DD AF 35 A1. A change here would part new readers from old writers.
  ASSERT_TRUE(scrambler.init(key, 3));
  Bytes start = TableOf(scrambler);
  start.resize(6);
  EXPECT_EQ(start, (Bytes{192, 216, 141, 211, 229, 184}));
}

TEST(Scrambler, LeavesTheProcessWideGeneratorAlone) {
  std::srand(1);
  const int expected = std::rand();
  std::srand(1);
  const SimpleEncrypt495 scrambler;
  EXPECT_EQ(std::rand(), expected);
}

TEST(Crypto, MakesOnlyTheKnownType) {
  const std::unique_ptr<ICrypto, decltype(&DestroyCrypto)> crypto(CreateCrypto(), DestroyCrypto);
  EXPECT_EQ(crypto->CreateEncrypt(1279, true), nullptr);

  IEncrypt* scrambler = crypto->CreateEncrypt(1280, false);
  ASSERT_NE(scrambler, nullptr);
  EXPECT_EQ(TableOf(*scrambler), TableOf(SimpleEncrypt495()));
  crypto->DestroyEncrypt(scrambler);
}

}  // namespace
}  // namespace HALVORAN_CRYPTO
