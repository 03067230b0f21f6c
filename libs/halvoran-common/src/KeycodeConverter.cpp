#include "libs/halvoran-common/src/KeycodeConverter.h"

#include <iterator>
#include <span>

namespace HALVORAN_COMMON::KeycodeConverter {
namespace {

constexpr int32_t kInvalid = InvalidNativeKeycode();

struct KeycodeMapEntry {
  int32_t nativeKeycode;
  uint32_t domCode;
};

constexpr KeycodeMapEntry usb_keycode_map[] = {
    {kInvalid, 0},  // none
    {kInvalid, 0},  // none
    {kInvalid, 0},  // none
    {kInvalid, 0},  // none
    {kInvalid, 0},  // none
    {0, 65},        // letter A
    {11, 66},       // letter B
    {8, 67},        // letter C
    {2, 68},        // letter D
    {14, 69},       // letter E
    {3, 70},        // letter F
    {5, 71},        // letter G
    {4, 72},        // letter H
    {34, 73},       // letter I
    {38, 74},       // letter J
    {40, 75},       // letter K
    {37, 76},       // letter L
    {46, 77},       // letter M
    {45, 78},       // letter N
    {31, 79},       // letter O
    {35, 80},       // letter P
    {12, 81},       // letter Q
    {15, 82},       // letter R
    {1, 83},        // letter S
    {17, 84},       // letter T
    {32, 85},       // letter U
    {9, 86},        // letter V
    {13, 87},       // letter W
    {7, 88},        // letter X
    {16, 89},       // letter Y
    {6, 90},        // letter Z
    {18, 49},       // digit 1
    {19, 50},       // digit 2
    {20, 51},       // digit 3
    {21, 52},       // digit 4
    {23, 53},       // digit 5
    {22, 54},       // digit 6
    {26, 55},       // digit 7
    {28, 56},       // digit 8
    {25, 57},       // digit 9
    {29, 48},       // digit 0
    {36, 13},       // Return
    {53, 27},       // Escape
    {51, 8},        // Backspace
    {48, 9},        // Tab
    {49, 32},       // Space
    {27, 189},      // minus
    {24, 187},      // equals
    {33, 219},      // left bracket
    {30, 221},      // right bracket
    {42, 220},      // backslash
    {41, 186},      // semicolon
    {39, 222},      // quote
    {50, 192},      // backquote
    {43, 188},      // comma
    {47, 190},      // period
    {44, 191},      // slash
    {57, 20},       // Caps Lock
    {124, 39},      // Right arrow
    {123, 37},      // Left arrow
    {125, 40},      // Down arrow
    {126, 38},      // Up arrow
    {59, 17},       // Control
    {56, 16},       // Shift
    {58, 18},       // Alt (Option)
    {55, 91},       // Meta (Command)
};

/// The entries before the first key hold no key, and take no part in a search.
constexpr size_t kFirstKey = 5;

static_assert(std::size(usb_keycode_map) == 66);

}  // namespace

int DomCodeToNativeKeycode(uint32_t domCode) {
  for (const KeycodeMapEntry& entry : std::span(usb_keycode_map).subspan(kFirstKey)) {
    if (entry.domCode == domCode) return entry.nativeKeycode;
  }
  return InvalidNativeKeycode();
}

}  // namespace HALVORAN_COMMON::KeycodeConverter
