#include "libs/halvoran-common/src/KeycodeConverter.h"

namespace HALVORAN_COMMON::KeycodeConverter {
namespace {

struct KeycodeMapEntry {
  int32_t nativeKeycode;
  uint32_t domCode;
};

// clang-format off
constexpr KeycodeMapEntry usb_keycode_map[] = {
    {0, 'A'},  {11, 'B'}, {8, 'C'},  {2, 'D'},  {14, 'E'}, {3, 'F'},  {5, 'G'},  {4, 'H'},  {34, 'I'},
    {38, 'J'}, {40, 'K'}, {37, 'L'}, {46, 'M'}, {45, 'N'}, {31, 'O'}, {35, 'P'}, {12, 'Q'}, {15, 'R'},
    {1, 'S'},  {17, 'T'}, {32, 'U'}, {9, 'V'},  {13, 'W'}, {7, 'X'},  {16, 'Y'}, {6, 'Z'},  {18, '1'},
    {19, '2'}, {20, '3'}, {21, '4'}, {23, '5'}, {22, '6'}, {26, '7'}, {28, '8'}, {25, '9'}, {29, '0'},
    {36, 13},   // Return
    {53, 27},   // Escape
    {51, 8},    // Backspace
    {48, 9},    // Tab
    {49, 32},   // Space
    {27, 189},  // minus
    {24, 187},  // equals
    {33, 219},  // left bracket
    {30, 221},  // right bracket
    {42, 220},  // backslash
    {41, 186},  // semicolon
    {39, 222},  // quote
    {50, 192},  // backquote
    {43, 188},  // comma
    {47, 190},  // period
    {44, 191},  // slash
    {57, 20},   // Caps Lock
    {124, 39},  // Right arrow
    {123, 37},  // Left arrow
    {125, 40},  // Down arrow
    {126, 38},  // Up arrow
    {59, 17},   // Control
    {56, 16},   // Shift
    {58, 18},   // Alt (Option)
    {55, 91},   // Meta (Command)
};
// clang-format on

}  // namespace

int DomCodeToNativeKeycode(uint32_t domCode) {
  for (const KeycodeMapEntry& entry : usb_keycode_map) {
    if (entry.domCode == domCode) return entry.nativeKeycode;
  }
  return InvalidNativeKeycode();
}

}  // namespace HALVORAN_COMMON::KeycodeConverter
