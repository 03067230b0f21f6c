#include "libs/halvoran-shm/src/Shm.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include "libs/halvoran-common/src/Singleton.h"

namespace HALVORAN_SHM {
namespace {

using HALVORAN_COMMON::Singleton;
using platform::UniqueFd;

constexpr mode_t kRegionMode = S_IRUSR | S_IWUSR;

/// The names that this process has made. Their owners hang off singletons, which no exit destroys,
/// and a name that stays holds its memory until the machine restarts.
class OwnedNames {
 public:
  OwnedNames() {
    std::atexit([] { Singleton<OwnedNames>::GetInstance()->RemoveAll(); });
  }

  /// The new region's descriptor, or -1.
  int Create(const std::string& path) {
    const std::scoped_lock lock(m_mutex);
    // Frame threads run on while the process exits.
    if (m_exiting) {
      errno = ECANCELED;
      return -1;
    }
    if (shm_unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    m_paths.insert(path);
    return shm_open(path.c_str(), O_CREAT | O_EXCL | O_RDWR, kRegionMode);
  }

  void Remove(const std::string& path) {
    const std::scoped_lock lock(m_mutex);
    m_paths.erase(path);
    shm_unlink(path.c_str());
  }

 private:
  void RemoveAll() {
    const std::scoped_lock lock(m_mutex);
    m_exiting = true;
    for (const std::string& path : m_paths) shm_unlink(path.c_str());
  }

  std::mutex m_mutex;
  std::set<std::string> m_paths;
  bool m_exiting = false;
};

bool Reserve(int fd, uint64_t size) {
  if (!std::in_range<off_t>(size)) {
    errno = EFBIG;
    return false;
  }
  do {
    errno = posix_fallocate(fd, 0, static_cast<off_t>(size));
  } while (errno == EINTR);
  return errno == 0;
}

}  // namespace

Shm::Shm(const std::string& name, uint64_t size) : m_path("/" + name), m_size(size) {}

Shm::~Shm() {
  Close();
  if (m_ownsName) Singleton<OwnedNames>::GetInstance()->Remove(m_path);
}

ShmResult Shm::CreateOrOpen(bool create) {
  Close();
  return create ? Create() : Open();
}

void Shm::Close() {
  if (!m_mapping.empty()) munmap(m_mapping.data(), m_mapping.size());
  m_mapping = {};
  m_fd = {};
}

void Shm::Remove(const std::string& name) { shm_unlink(("/" + name).c_str()); }

uint64_t Shm::SpaceInAll() {
  struct statvfs space {};
  if (statvfs("/dev/shm", &space) != 0) return 0;
  return uint64_t{space.f_blocks} * space.f_frsize;
}

ShmResult Shm::Create() {
  m_ownsName = true;
  m_fd = UniqueFd(Singleton<OwnedNames>::GetInstance()->Create(m_path));
  // Readers go by the mode, which the umask must not change.
  if (!m_fd || fchmod(m_fd.Get(), kRegionMode) != 0 || !Reserve(m_fd.Get(), m_size)) return kCreationFailed;
  return Map(PROT_READ | PROT_WRITE);
}

ShmResult Shm::Open() {
  m_refused.reset();
  // Without O_NONBLOCK, a pipe planted under the name would hold us until somebody wrote to it.
  m_fd = UniqueFd(shm_open(m_path.c_str(), O_RDONLY | O_NONBLOCK, 0));
  struct stat status {};
  if (!m_fd || fstat(m_fd.Get(), &status) != 0) return kOpeningFailed;
  if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & 07777) != kRegionMode) {
    m_refused = Stranger{.owner = status.st_uid, .mode = status.st_mode};
    m_fd = {};
    errno = EPERM;
    return kOpeningFailed;
  }
  if (std::cmp_less(status.st_size, m_size)) {
    errno = EINVAL;
    return kMappingFailed;
  }
  return Map(PROT_READ);
}

ShmResult Shm::Map(int protection) {
  void* address = mmap(nullptr, m_size, protection, MAP_SHARED, m_fd.Get(), 0);
  if (address == MAP_FAILED) return kMappingFailed;
  m_mapping = {static_cast<uint8_t*>(address), m_size};
  return kOk;
}

}  // namespace HALVORAN_SHM
