#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace HALVORAN_COMMON {

/// Cuts any number toward zero. What is out of range gives the nearest limit, and NaN gives 0.
inline int32_t TruncateToInt32(double number) {
  return std::isnan(number) ? 0 : static_cast<int32_t>(std::clamp<double>(number, INT32_MIN, INT32_MAX));
}

}  // namespace HALVORAN_COMMON
