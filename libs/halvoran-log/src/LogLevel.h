#pragma once

#include <cstdint>

#include "libs/halvoran-log/src/IHalvoranLogImpl.h"

namespace HALVORAN_LOG {

/// The level that JavaScript gives a line of its own.
enum class LogLevel : int32_t { kTrace, kDebug, kInfo, kWarning, kError };

/// Any number that is no level counts as info.
constexpr LogSeverity SeverityOf(LogLevel level) {
  switch (level) {
    case LogLevel::kTrace: return kTrace;
    case LogLevel::kDebug: return kDebug;
    case LogLevel::kWarning: return kWarning;
    case LogLevel::kError: return kError;
    default: return kInfo;
  }
}

}  // namespace HALVORAN_LOG
