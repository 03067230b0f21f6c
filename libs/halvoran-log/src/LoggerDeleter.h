#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace HALVOARN_LOGDELETER {

/// Removes the log files whose names date them more than seven days back. Kind 0 means the daily text files,
/// any other kind the block files of the log store.
class HalvoranLogDeleter {
 public:
  static void DeleteLast7DaysLogger(const std::string& folder, int kind,
                                    std::time_t now = std::time(nullptr));

 private:
  static std::vector<std::string> getLast7DaysLog(int kind, const std::string& folder, std::time_t now);
};

}  // namespace HALVOARN_LOGDELETER
