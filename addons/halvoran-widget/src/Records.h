#pragma once

#include <cstdint>

#include "libs/nectra/src/Record.h"

namespace HALVORAN_WIDGET {

NECTRA_RECORD(WindowRect, (int64_t, x), (int64_t, y), (int64_t, width), (int64_t, height));

/// Any number; all tips look alike.
enum class TipWindowStyle : int32_t {};

}  // namespace HALVORAN_WIDGET
