#include "libs/log-store/src/OwnFolder.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "libs/halvoran-common/src/Singleton.h"
#include "platform/base/include/OwnFolder.h"

namespace ostrel {
namespace {

/// What was said to be unusable, by kind and path, in the whole process.
struct Mentions {
  std::mutex mutex;
  std::set<std::string> subjects;  ///< guarded by `mutex`
};

}  // namespace

bool PrepareOwnFolder(std::string_view kind, const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder;
  const platform::FolderTrust trust = platform::MakeOwnFolder(path);
  std::string_view reason = platform::Describe(trust);
  if (trust == platform::FolderTrust::kOwn) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
    reason = "cannot be written";
  }
  SayUnusableFolder(kind, path, reason);
  return false;
}

void SayUnusableFolder(std::string_view kind, const std::string& folder, std::string_view reason) {
  if (!FirstMention(fmt::format("{} {}", kind, folder))) return;
  // The store has no log of its own to tell: the line goes where a host shows a library's complaints.
  std::fputs(fmt::format("{} {} {}\n", kind, folder, reason).c_str(), stderr);
}

bool FirstMention(std::string subject) {
  Mentions& mentions = *HALVORAN_COMMON::Singleton<Mentions>::GetInstance();
  const std::scoped_lock lock(mentions.mutex);
  return mentions.subjects.insert(std::move(subject)).second;
}

}  // namespace ostrel
