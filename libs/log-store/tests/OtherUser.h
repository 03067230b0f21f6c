#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace ostrel {

/// A spare account that owns nothing of ours.
inline constexpr uid_t kOtherUser = 65534;

/// A second spare account, which plays the user where root would pass every check that the system makes
/// between users.
inline constexpr uid_t kPlainUser = 54321;

/// Whether this process may act as another user; only root can.
bool CanActAsOtherUser();

/// Runs `action` in a child process whose every id is `uid`, and answers whether it returned true.
bool RunAs(uid_t uid, const std::function<bool()>& action);

/// Drops this process's every id to `uid`, for good.
void BecomeUser(uid_t uid);

/// A file of ours that only we may read, and its contents, to tell whether anything wrote into it.
struct VictimFile {
  explicit VictimFile(const std::filesystem::path& path);
  bool Untouched() const;

  std::filesystem::path path;
  std::string contents = "nobody else may read or write this\n";
};

}  // namespace ostrel
