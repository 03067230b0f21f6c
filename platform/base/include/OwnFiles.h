#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/base/include/UniqueFd.h"

// Files that we write live beside other users' files. A folder is fit for them only where nobody else can put
// or swap an entry in it, and a file is written only when it is a regular file of our own, reached without
// following a final link.

namespace platform {

enum class FolderTrust {
  kOwn,           // ours or root's, and open to nobody else or sticky; so is every folder above it
  kMissing,       // it or a folder above it does not exist
  kNotAFolder,    // it or a folder above it is something else
  kOtherOwner,    // it, a folder above it or a link on the way belongs to another user
  kOpenToOthers,  // another user may write to it, or to a folder above it, and it is not sticky
};

/// The reason as a log line gives it: "log folder /x {}".
constexpr std::string_view Describe(FolderTrust trust) {
  switch (trust) {
    case FolderTrust::kOwn: return "is our own";
    case FolderTrust::kMissing: return "does not exist";
    case FolderTrust::kNotAFolder: return "is not a folder";
    case FolderTrust::kOtherOwner: return "belongs to another user";
    case FolderTrust::kOpenToOthers: return "may be written by other users";
  }
  return "cannot be used";
}

namespace detail {

inline bool OwnedByUs(const struct stat& status) { return status.st_uid == geteuid() || status.st_uid == 0; }

/// What a folder of `status` may be trusted with: ours or root's, and written by nobody else unless sticky.
inline FolderTrust TrustFolder(const struct stat& status) {
  if (!S_ISDIR(status.st_mode)) return FolderTrust::kNotAFolder;
  if (!OwnedByUs(status)) return FolderTrust::kOtherOwner;
  const bool openToOthers = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (status.st_mode & S_ISVTX) == 0;
  return openToOthers ? FolderTrust::kOpenToOthers : FolderTrust::kOwn;
}

inline FolderTrust TrustOne(const std::filesystem::path& folder) {
  const auto missingOr = [] { return errno == ENOENT ? FolderTrust::kMissing : FolderTrust::kNotAFolder; };
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return missingOr();
  // A link is as good as its owner: one that another user planted could be turned elsewhere at any time.
  if (S_ISLNK(status.st_mode) && !OwnedByUs(status)) return FolderTrust::kOtherOwner;
  if (stat(folder.c_str(), &status) != 0) return missingOr();
  return TrustFolder(status);
}

/// Closes `file` and answers no file, with errno `error`, which the close may not change.
inline UniqueFd Refuse(UniqueFd file, int error) {
  file = UniqueFd();
  errno = error;
  return file;
}

}  // namespace detail

/// Whether files of ours may be written in `folder`. Every folder on its way is checked too, since whoever
/// may rename one of them can put another folder in its place.
inline FolderTrust CheckOwnFolder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error).lexically_normal();
  if (error || folder.empty()) return FolderTrust::kMissing;
  for (std::filesystem::path step = absolute;; step = step.parent_path()) {
    if (step.has_relative_path() && !step.has_filename()) continue;  // "/a/b/" names "/a/b"
    if (const FolderTrust trust = detail::TrustOne(step); trust != FolderTrust::kOwn) return trust;
    if (step == step.root_path()) return FolderTrust::kOwn;
  }
}

/// Opens `name` in the folder open as `folder` (or `path` as open(2) does, with `AT_FDCWD`), never through a
/// final link, and keeps it only if it is a regular file that belongs to us and has no other name; `O_TRUNC`
/// takes effect only then, and so does `mode`, to which a file that an earlier version left open to others
/// is brought. Otherwise it is false, with errno ELOOP for a link and EPERM for anything else that is not a
/// file of ours alone. Signal-safe.
inline UniqueFd OpenOwnFileAt(int folder, const char* name, int flags, mode_t mode = 0600) {
  // Without O_NONBLOCK, a pipe planted under the name would hold us until somebody read it.
  UniqueFd file(
      openat(folder, name, (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
  if (!file) return file;
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) return detail::Refuse(std::move(file), errno);
  // A second name may be another user's link to a file of ours that has nothing to do with this one.
  if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() || status.st_nlink > 1) {
    return detail::Refuse(std::move(file), EPERM);
  }
  if ((status.st_mode & 07777 & ~mode) != 0 && fchmod(file.Get(), status.st_mode & 07777 & mode) != 0) {
    return detail::Refuse(std::move(file), errno);
  }
  if ((flags & O_NONBLOCK) == 0) fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  if ((flags & O_TRUNC) != 0 && ftruncate(file.Get(), 0) != 0) return detail::Refuse(std::move(file), errno);
  return file;
}

inline UniqueFd OpenOwnFile(const char* path, int flags, mode_t mode = 0600) {
  return OpenOwnFileAt(AT_FDCWD, path, flags, mode);
}

inline UniqueFd OpenOwnFile(const std::string& path, int flags, mode_t mode = 0600) {
  return OpenOwnFile(path.c_str(), flags, mode);
}

}  // namespace platform
