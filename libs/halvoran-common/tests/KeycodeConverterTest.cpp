#include <gtest/gtest.h>

#include "libs/halvoran-common/src/KeycodeConverter.h"

namespace HALVORAN_COMMON::KeycodeConverter {
namespace {

constexpr int kNone = InvalidNativeKeycode();

TEST(KeycodeConverter, GivesTheKeyAtTheSamePlaceOfTheUsLayout) {
  const std::pair<uint32_t, int> cases[] = {
      {65, 0},   {90, 6},   {48, 29},  {49, 18},  {57, 25},            // letters and the top row
      {13, 36},  {27, 53},  {8, 51},   {9, 48},   {32, 49}, {20, 57},  // Return to Caps Lock
      {189, 27}, {222, 39}, {191, 44},                                 // punctuation
      {17, 59},  {16, 56},  {18, 58},  {91, 55},                       // the left-hand modifiers
      {37, 123}, {38, 126}, {39, 124}, {40, 125},                      // the arrows
  };
  for (const auto& [domCode, native] : cases) EXPECT_EQ(DomCodeToNativeKeycode(domCode), native) << domCode;
}

TEST(KeycodeConverter, KnowsNoOtherKeyNorTheCodeOfItsEmptyEntries) {
  EXPECT_EQ(kNone, 0xFFFF);
  // 0 is the code that the entries without a key hold.
  for (const uint32_t domCode : {0u, 112u, 46u, 96u, 92u, 97u, 122u, 223u, 0xFFFFu, UINT32_MAX}) {
    EXPECT_EQ(DomCodeToNativeKeycode(domCode), kNone) << domCode;
  }
}

}  // namespace
}  // namespace HALVORAN_COMMON::KeycodeConverter
