#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace HALVOARN_LOGDELETER {

/// Removes the log files whose names date them more than seven days back. Kind 0 means the daily text files,
/// any other kind the block files of the log store.
class HalvoranLogDeleter {
 public:
  /// Works in the folder open as `folder`, which was checked to be ours, and removes only regular files of
  /// ours there.
  static void DeleteLast7DaysLogger(int folder, const int& kind, std::time_t now = std::time(nullptr));

 private:
  /// Appends to `names` the kind's day files in `folder` that are dated before the seventh day back: a
  /// "halvoran-" name whose part from its last "_" is a real date in the kind's layout and the kind's ending,
  /// perhaps followed by the number of a copy (".1"). Nothing else, whatever its name sorts like.
  static void getLast7DaysLog(const int& kind, int folder, std::vector<std::string>& names, std::time_t now);
  static void deleteLast7DaysLog(int folder, const std::vector<std::string>& names);
};

}  // namespace HALVOARN_LOGDELETER
