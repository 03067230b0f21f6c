#pragma once

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/base/include/OwnFiles.h"
#include "platform/base/include/UniqueFd.h"

// A folder is checked once and then used through its descriptor, so that its files are made in the folder
// that was checked: one that is removed and made again under the same name, perhaps by another user, is never
// used unless it passes the check again.

namespace platform {

namespace detail {

/// The trust of one step of a folder's way, open as `folder`.
inline FolderTrust TrustOpen(int folder) {
  struct stat status {};
  if (fstat(folder, &status) != 0) return FolderTrust::kMissing;
  return TrustFolder(status);
}

/// Opens the folder `name` in `above`, made first (0700) when it is missing and `make` is set.
inline FolderTrust OpenStep(int above, const char* name, bool make, UniqueFd& step) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  step = UniqueFd(openat(above, name, kFlags));
  if (!step && errno == ENOENT && make && (mkdirat(above, name, 0700) == 0 || errno == EEXIST)) {
    step = UniqueFd(openat(above, name, kFlags));
  }
  if (step) return TrustOpen(step.Get());
  if (errno == ENOENT) return FolderTrust::kMissing;
  // A link has appeared on the way since it was checked: it is as good as its owner, and not followed.
  struct stat status {};
  if (fstatat(above, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode) &&
      !OwnedByUs(status)) {
    return FolderTrust::kOtherOwner;
  }
  return FolderTrust::kNotAFolder;
}

}  // namespace detail

/// Opens the folder at the absolute `path` step by step from the root, each folder through the descriptor of
/// the one above it and none through a link, and keeps it in `folder` only when every step is trusted as
/// `CheckOwnFolder` trusts it. With `make`, a missing folder is made (0700) inside the folder above it, which
/// was checked already. Signal-safe: it neither allocates nor locks.
inline FolderTrust OpenOwnFolder(const char* path, bool make, UniqueFd& folder) {
  folder = UniqueFd();
  if (path[0] != '/') return FolderTrust::kMissing;
  UniqueFd step(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!step) return FolderTrust::kMissing;
  if (const FolderTrust trust = detail::TrustOpen(step.Get()); trust != FolderTrust::kOwn) return trust;
  for (const char* at = path; *at != '\0';) {
    while (*at == '/') ++at;
    const size_t length = std::strcspn(at, "/");
    if (length == 0) break;
    char name[NAME_MAX + 1];
    if (length > NAME_MAX || (length <= 2 && std::strncmp(at, "..", length) == 0)) {
      return FolderTrust::kNotAFolder;  // "." and ".." have no place in a path that was made canonical
    }
    std::memcpy(name, at, length);
    name[length] = '\0';
    at += length;
    UniqueFd next;
    if (const FolderTrust trust = detail::OpenStep(step.Get(), name, make, next);
        trust != FolderTrust::kOwn) {
      return trust;
    }
    step = std::move(next);
  }
  folder = std::move(step);
  return FolderTrust::kOwn;
}

/// Opens the folder at `path`, which may be relative or lead through links, as `OpenOwnFolder` does. A link
/// on the way is followed only when it is trusted: whoever owns it could turn it elsewhere. Not signal-safe.
inline FolderTrust ReachOwnFolder(const std::string& path, bool make, UniqueFd& folder) {
  folder = UniqueFd();
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return FolderTrust::kMissing;
  // What is still to be made has no link on its way, but what leads to it may.
  std::filesystem::path existing = absolute.lexically_normal();
  struct stat status {};
  while (existing.has_relative_path() && lstat(existing.c_str(), &status) != 0 && errno == ENOENT) {
    existing = existing.parent_path();
  }
  if (const FolderTrust trust = CheckOwnFolder(existing); trust == FolderTrust::kOtherOwner) return trust;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  return error ? FolderTrust::kMissing : OpenOwnFolder(resolved.c_str(), make, folder);
}

/// A folder of our own in which files are made through its descriptor. The folder is checked and opened at
/// the first file; when it is missing or has been removed since, it is made again through the same check
/// (unless `make` is false), and one that has come back as another user's is refused. One thread at a time.
class OwnFolder {
 public:
  explicit OwnFolder(std::string path, bool make = true) : m_path(std::move(path)), m_make(make) {}

  /// Opens the file `name` of the folder as `OpenOwnFileAt` does. In a folder that is not our own it is
  /// false with errno EPERM, and `Trust` tells why.
  UniqueFd OpenFile(const char* name, int flags, mode_t mode = 0600) {
    if (!m_folder && !Reopen()) return detail::Refuse(UniqueFd(), EPERM);
    UniqueFd file = OpenOwnFileAt(m_folder.Get(), name, flags, mode);
    // A removed folder takes no new file: the name is looked up and checked again.
    if (!file && errno == ENOENT && (flags & O_CREAT) != 0) {
      if (!Reopen()) return detail::Refuse(UniqueFd(), EPERM);
      file = OpenOwnFileAt(m_folder.Get(), name, flags, mode);
    }
    return file;
  }
  UniqueFd OpenFile(const std::string& name, int flags, mode_t mode = 0600) {
    return OpenFile(name.c_str(), flags, mode);
  }

  /// The folder's descriptor (`O_PATH`), checked and opened as for a file; -1 with errno EPERM when the
  /// folder is not our own, and `Trust` tells why. It stays ours until the next call.
  int Descriptor() {
    if (!m_folder && !Reopen()) return detail::Refuse(UniqueFd(), EPERM).Get();
    return m_folder.Get();
  }

  /// What the last check found.
  FolderTrust Trust() const { return m_trust; }
  const std::string& Path() const { return m_path; }

 private:
  bool Reopen() {
    m_trust = ReachOwnFolder(m_path, m_make, m_folder);
    return m_trust == FolderTrust::kOwn && m_folder;
  }

  std::string m_path;
  bool m_make;
  UniqueFd m_folder;
  FolderTrust m_trust = FolderTrust::kMissing;
};

/// Makes `folder` and the folders missing above it (0700), as `OwnFolder` makes them: only where the way to
/// them is trusted as it was named, so that nothing is made through another user's link. Answers what the
/// check found.
inline FolderTrust MakeOwnFolder(const std::string& folder) {
  OwnFolder own(folder);
  own.Descriptor();
  return own.Trust();
}

/// Opens the file at `path` as `OwnFolder::OpenFile` does, in its folder, which must exist and be our own.
/// Not signal-safe.
inline UniqueFd OpenOwnFileIn(const std::string& path, int flags, mode_t mode = 0600) {
  const std::filesystem::path file(path);
  if (!file.has_filename()) return detail::Refuse(UniqueFd(), EISDIR);
  OwnFolder folder(file.has_parent_path() ? file.parent_path().string() : ".", /*make=*/false);
  return folder.OpenFile(file.filename().c_str(), flags, mode);
}

}  // namespace platform
