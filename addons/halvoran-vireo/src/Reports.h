// The "LOG" events by which JavaScript follows the calls into the engine and the callbacks out of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "addons/halvoran-vireo/src/Log.h"
#include "addons/halvoran-vireo/src/Records.h"
#include "libs/nectra/src/NectraLogger.h"

namespace HALVORAN_VIREO {

using nectra::NectraLogger;

/// For a call or callback without arguments, whose name is both its report and its log line.
inline void Announce(std::string_view apiName) {
  NectraLogger::ReportCall(apiName);
  kLog.Info("{}", apiName);
}

/// For a call with one argument that reads the same in its report and in its log line.
void AnnounceValue(std::string_view apiName, std::string_view key, const auto& value) {
  NectraLogger::ReportCall(apiName, {{key, fmt::format("{}", value)}});
  kLog.Info("{} - {}: {}", apiName, key, value);
}

/// The log line of a call with one argument, which the export table reports.
void LogValue(std::string_view apiName, std::string_view key, const auto& value) {
  kLog.Info("{} - {}: {}", apiName, key, value);
}

/// How reports and log lines show a list of video profiles.
std::string ReportText(const std::vector<Resolution>& profiles);

inline const char* MutedText(bool muted) { return muted ? "muted" : "unmuted"; }
inline const char* EnabledText(bool enabled) { return enabled ? "enabled" : "disabled"; }

}  // namespace HALVORAN_VIREO
