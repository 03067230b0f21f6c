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
  kCaptureIncomplete = 7,  ///< The capture file could not be written out whole (a full disk).
};

}  // namespace HALVORAN_REMOTECONTROL
