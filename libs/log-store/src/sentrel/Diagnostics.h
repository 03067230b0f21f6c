#pragma once

#include <fmt/core.h>

#include <atomic>
#include <cstdint>
#include <string_view>

namespace sentrel {

enum class Level : uint8_t { kOff, kError, kInfo, kTrace };

using DiagnosticLogger = void (*)(Level level, std::string_view target, std::string_view line);

/// Where the supervisor's own lines go, and up to which level. The store leaves both off.
inline constinit std::atomic<DiagnosticLogger> g_logger = nullptr;
inline constinit std::atomic<Level> g_maxLevel = Level::kOff;

template <typename... Args>
void Diagnose(Level level, std::string_view target, fmt::format_string<const Args&...> format,
              const Args&... args) {
  const DiagnosticLogger logger = g_logger;
  if (logger != nullptr && level <= g_maxLevel) logger(level, target, fmt::format(format, args...));
}

}  // namespace sentrel
