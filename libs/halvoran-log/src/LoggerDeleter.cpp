#include "libs/halvoran-log/src/LoggerDeleter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "libs/halvoran-log/src/IHalvoranLogImpl.h"
#include "libs/halvoran-log/src/TimeUtil.h"
#include "platform/base/include/Owned.h"

namespace HALVOARN_LOGDELETER {
namespace {

constexpr std::time_t kMaxAgeSeconds = 604800;
constexpr std::string_view LOG_SUFIX_1 = ".log";
constexpr std::string_view LOG_SUFIX_2 = ".xlog";
/// How much of the parts from the last "_" on is compared.
constexpr size_t kComparedLength = 24;

std::string_view EndingOf(int kind) { return kind == 0 ? LOG_SUFIX_1 : LOG_SUFIX_2; }

/// Whether `text` is nothing, or the number that a copy of a file adds to its name (".1").
bool IsCopyNumber(std::string_view text) {
  if (text.empty()) return true;
  const auto digit = [](unsigned char letter) { return std::isdigit(letter) != 0; };
  return text.size() >= 2 && text[0] == '.' && std::ranges::all_of(text.substr(1), digit);
}

/// Whether `part`, a name's part from its last "_", is a day that some real day would give, with the kind's
/// ending and perhaps the number of a copy.
bool IsDayPart(std::string_view part, int kind) {
  const bool dashed = kind == 0;
  const size_t dateLength = dashed ? 11 : 9;  // "_YYYY-MM-DD" or "_YYYYMMDD"
  const std::string_view ending = EndingOf(kind);
  if (part.size() < dateLength + ending.size() || part.substr(dateLength, ending.size()) != ending) {
    return false;
  }
  if (!IsCopyNumber(part.substr(dateLength + ending.size()))) return false;
  const char* form = dashed ? "_%Y-%m-%d" : "_%Y%m%d";
  const std::string date(part.substr(0, dateLength));
  std::tm day{};
  const char* end = strptime(date.c_str(), form, &day);
  if (end == nullptr || *end != '\0') return false;
  timegm(&day);  // turns the 30th of February into a day of March, which the name then fails to be
  std::array<char, 64> text{};
  return std::string_view(text.data(), std::strftime(text.data(), text.size(), form, &day)) == date;
}

/// The names of the entries of the folder open as `folder`; none when it cannot be listed.
std::vector<std::string> ListNames(int folder) {
  std::vector<std::string> names;
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return names;
  const platform::Owned<DIR, &closedir> entries(fdopendir(listing));
  if (!entries) {
    close(listing);
    return names;
  }
  while (const dirent* entry = readdir(entries.get())) names.emplace_back(entry->d_name);
  return names;
}

}  // namespace

void HalvoranLogDeleter::DeleteLast7DaysLogger(int folder, const int& kind, std::time_t now) {
  std::vector<std::string> names;
  getLast7DaysLog(kind, folder, names, now);
  deleteLast7DaysLog(folder, names);
}

void HalvoranLogDeleter::getLast7DaysLog(const int& kind, int folder, std::vector<std::string>& names,
                                         std::time_t now) {
  const std::string cutOff = HALVORAN_LOG::TimeUtil::formatDayTimeString(now - kMaxAgeSeconds, kind == 0) +
                             std::string(EndingOf(kind));
  const std::string_view cutOffPart =
      std::string_view(cutOff).substr(cutOff.rfind('_')).substr(0, kComparedLength);
  for (const std::string& name : ListNames(folder)) {
    if (!name.starts_with(HALVORAN_LOG::kFilePrefix) || name.find(EndingOf(kind)) == std::string::npos) {
      continue;
    }
    const size_t last = name.rfind('_');
    if (last == std::string::npos) continue;
    const std::string_view part = std::string_view(name).substr(last);
    if (cutOffPart > part.substr(0, kComparedLength) && IsDayPart(part, kind)) names.push_back(name);
  }
}

void HalvoranLogDeleter::deleteLast7DaysLog(int folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // Only a file of ours: in a shared folder the name may be another user's, or a link.
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == geteuid()) {
      unlinkat(folder, name.c_str(), 0);
    }
  }
}

}  // namespace HALVOARN_LOGDELETER
