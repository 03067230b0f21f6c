#pragma once

#include <cstdint>
#include <string>

#include "libs/halvoran-log/src/LogLevel.h"
#include "libs/nectra/src/Record.h"

namespace HALVORAN_RTC_CLIENT {

enum class ShareMemoryOperation : int32_t { kAdd, kRemove, kClearAll };

using HALVORAN_LOG::LogLevel;

/// A region as the meeting addon announced it, and the Buffer that receives its frames.
NECTRA_RECORD(ShareMemoryDiff, (std::string, path), (std::string, uid), (std::string, sid),
              (int64_t, bufferSize), (int64_t, bufferNumber), (bool, isScreen),
              (nectra::CallScopedBuffer<char>, buffer));

NECTRA_RECORD(VideoFrame, (std::string, uid), (std::string, sid), (int64_t, frameId), (int64_t, type),
              (int64_t, width), (int64_t, height), (int64_t, yStride), (int64_t, uStride), (int64_t, vStride),
              (int64_t, rotation), (bool, isScreen));

}  // namespace HALVORAN_RTC_CLIENT
