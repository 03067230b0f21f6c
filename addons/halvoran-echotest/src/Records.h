#pragma once

#include <cstdint>

#include "libs/nectra/src/Record.h"

namespace HALVORAN_ECHOTEST {

/// What a call answers, and why a test ended. The detector's codes keep their numbers.
enum class EchoTestErrno : int32_t {
  kSuccess = 0,
  kRepeatedJump = 1,
  kNoiseAboveThreshold = 2,
  kResidualAboveNoise = 3,
  kEchoFound = 4,
  kAlreadyRunning = 5,
  kInvalidInput = 6,
  kFileMissing = 7,
  kNoCallback = 8,
  /// Sound cannot be played or recorded, which includes before `init`.
  kAudioFailed = 9,
  /// The silence ended before the background could be measured, so nothing that follows can be judged.
  kNoiseNotMeasured = 10,
};

enum class EchoTestStatus : int32_t { kNoEcho, kInternalError, kEcho, kInconclusive };

NECTRA_RECORD(EchoTestDetailedInfo, (double, maxNoiseValue), (double, maxResidualValue));

}  // namespace HALVORAN_ECHOTEST
