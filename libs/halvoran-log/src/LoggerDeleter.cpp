#include "libs/halvoran-log/src/LoggerDeleter.h"

#include <array>
#include <string_view>

#include "libs/halvoran-common/src/PathUtil.h"
#include "libs/halvoran-log/src/IHalvoranLogImpl.h"

namespace HALVOARN_LOGDELETER {
namespace {

constexpr std::time_t kMaxAgeSeconds = 604800;

/// How each kind's file names end. Endings of one form sort by date.
const char* EndingForm(int kind) { return kind == 0 ? "_%Y-%m-%d.log" : "_%Y%m%d.xlog"; }

std::string FormatEnding(const std::tm& day, int kind) {
  std::array<char, 64> text{};
  return {text.data(), std::strftime(text.data(), text.size(), EndingForm(kind), &day)};
}

/// Whether `ending` is exactly what some real day would give.
bool IsDatedEnding(const std::string& ending, int kind) {
  std::tm day{};
  if (strptime(ending.c_str(), EndingForm(kind), &day) == nullptr) return false;
  timegm(&day);  // turns the 30th of February into a day of March
  return FormatEnding(day, kind) == ending;
}

}  // namespace

void HalvoranLogDeleter::DeleteLast7DaysLogger(const std::string& folder, int kind, std::time_t now) {
  HALVORAN_COMMON::PathUtil::RemoveNames(folder, getLast7DaysLog(kind, folder, now));
}

std::vector<std::string> HalvoranLogDeleter::getLast7DaysLog(int kind, const std::string& folder,
                                                             std::time_t now) {
  const std::time_t oldestKept = now - kMaxAgeSeconds;
  std::tm day{};
  const std::string cutOff = FormatEnding(*localtime_r(&oldestKept, &day), kind);

  std::vector<std::string> names = HALVORAN_COMMON::PathUtil::ListNames(folder);
  std::erase_if(names, [&](const std::string& name) {
    if (!name.starts_with(HALVORAN_LOG::kFilePrefix) || name.size() < cutOff.size()) return true;
    const std::string ending = name.substr(name.size() - cutOff.size());
    return !IsDatedEnding(ending, kind) || ending >= cutOff;
  });
  return names;
}

}  // namespace HALVOARN_LOGDELETER
