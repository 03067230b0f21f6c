#pragma once

#include <cstdint>

namespace HALVORAN_REMOTECONTROL {

enum class ErrorCode : int32_t {
  kSuccess = 0,
  kNoCoordinateConverter = 1,
  kClientAlreadyStarted = 3,
  kClientNotStarted = 4,
  kHostAlreadyStarted = 5,
  kHostNotStarted = 6,
};

}  // namespace HALVORAN_REMOTECONTROL
