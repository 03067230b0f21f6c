#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nectra {

/// Keys and values of one API call or engine callback, usually beginning with "apiName".
using ApiReport = std::vector<std::pair<std::string_view, std::string>>;

/// Tells JavaScript what native code is doing, as "LOG" events. Any thread.
class NectraLogger {
 public:
  static NectraLogger* GetInstance();

  /// In production, only the first two bytes of a token are reported. Answers 0.
  int SetProduction(bool production);

  /// Reports an API call as "apiName" followed by the call's arguments.
  static void ReportCall(std::string_view apiName, ApiReport arguments = {});
  /// Reports an engine callback in the same form.
  static void ReportCallback(std::string_view apiName, ApiReport arguments = {});
  /// The report of `apiName` with these arguments, for the forms below.
  static ApiReport Named(std::string_view apiName, ApiReport arguments);

  // Both forms queue their event. By custom, API calls use the first and engine callbacks the second.
  void LogInfoSync(const ApiReport& report) const { Log("info", report); }
  void LogInfoAsync(const ApiReport& report) const { Log("info", report); }
  void LogWarningSync(const ApiReport& report) const { Log("warning", report); }
  void LogWarningAsync(const ApiReport& report) const { Log("warning", report); }
  void LogErrorSync(const ApiReport& report) const { Log("error", report); }
  void LogErrorAsync(const ApiReport& report) const { Log("error", report); }

 private:
  void Log(const char* level, const ApiReport& report) const;
  std::string FormatArgsString(const ApiReport& report) const;

  std::atomic<bool> m_production = false;
};

}  // namespace nectra
