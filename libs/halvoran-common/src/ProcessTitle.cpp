#include "libs/halvoran-common/src/ProcessTitle.h"

#include <mutex>

#include "libs/halvoran-common/src/Singleton.h"
#include "platform/machine/include/Process.h"

namespace HALVORAN_COMMON {
namespace {

struct ProcessTitle {
  std::mutex mutex;
  std::string text;  ///< Guarded by `mutex`.
};

bool SetProcessName(std::string_view name) {
  return !name.empty() && platform::machine::SetProcessDisplayName(name);
}

}  // namespace

int set_process_title(const char* title) {
  if (!title) return -1;
  ProcessTitle& stored = *Singleton<ProcessTitle>::GetInstance();
  const std::scoped_lock lock(stored.mutex);
  stored.text = title;
  return SetProcessName(title) ? 0 : -1;
}

std::string process_title() {
  ProcessTitle& stored = *Singleton<ProcessTitle>::GetInstance();
  const std::scoped_lock lock(stored.mutex);
  return stored.text;
}

}  // namespace HALVORAN_COMMON
