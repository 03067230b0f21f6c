#include "libs/nectra/src/NectraLogger.h"

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/nectra/src/InternalEvents.h"

namespace nectra {
namespace {

constexpr std::string_view kSensitiveKey = "token";
constexpr size_t kSensitiveBytesShown = 2;

}  // namespace

NectraLogger* NectraLogger::GetInstance() { return HALVORAN_COMMON::Singleton<NectraLogger>::GetInstance(); }

int NectraLogger::SetProduction(bool production) {
  m_production = production;
  return 0;
}

void NectraLogger::ReportCall(std::string_view apiName, ApiReport arguments) {
  GetInstance()->LogInfoSync(Named(apiName, std::move(arguments)));
}

void NectraLogger::ReportCallback(std::string_view apiName, ApiReport arguments) {
  GetInstance()->LogInfoAsync(Named(apiName, std::move(arguments)));
}

ApiReport NectraLogger::Named(std::string_view apiName, ApiReport arguments) {
  arguments.emplace(arguments.begin(), "apiName", apiName);
  return arguments;
}

void NectraLogger::Log(const char* level, const ApiReport& report) const {
  Callback_internal_log().set_level(level).set_message(FormatArgsString(report)).Emit();
}

std::string NectraLogger::FormatArgsString(const ApiReport& report) const {
  std::string text = "[HALVORAN NATIVE]";
  for (const auto& [key, value] : report) {
    const size_t shown = m_production && key == kSensitiveKey ? kSensitiveBytesShown : std::string::npos;
    text.append(key).append(":").append(value, 0, shown).append(" ");
  }
  return text;
}

}  // namespace nectra
