/*
 * Keeps one engine for the whole process behind a mutex. The first request creates it, later ones
 * get the same one, and once destroy has taken it out the next request creates another.
 */
#include "platform/engine-kit/include/VireoEngineKit.h"

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/engine-kit/linux/Engine.h"

namespace platform::engine_kit {
namespace {

constinit std::mutex g_mutex;

/// Guarded by `g_mutex`, and never destructed.
std::shared_ptr<Engine>& SharedEngine() {
  static auto* const engine = new std::shared_ptr<Engine>;
  return *engine;
}

}  // namespace

std::shared_ptr<VireoEngineKit> VireoEngineKit::sharedEngineWithAppId(const std::string& appId,
                                                                      VireoEngineDelegate* delegate) {
  const std::scoped_lock lock(g_mutex);
  std::shared_ptr<Engine>& engine = SharedEngine();
  // An engine that exists is returned as it is; the appId and delegate of this call are then
  // ignored.
  if (engine) return engine;
  try {
    engine = std::make_shared<Engine>(appId, delegate);
  } catch (const std::system_error&) {
    return nullptr;
  }
  // The others hear a goodbye, and no callback or device is at work while the process ends.
  [[maybe_unused]] static const int s_registered = std::atexit(destroy);
  return engine;
}

void VireoEngineKit::destroy() {
  std::unique_lock lock(g_mutex);
  // The local pointer keeps the engine alive through Shutdown, even if nobody else holds it.
  const std::shared_ptr<Engine> engine = std::exchange(SharedEngine(), nullptr);
  // Shutdown runs outside the lock, so whatever it runs or waits for can call these functions
  // without blocking on g_mutex.
  lock.unlock();
  if (engine) engine->Shutdown();
}

std::string VireoEngineKit::getSdkVersion() { return KIT_VERSION; }

int VireoEngineKit::setVendorType(int32_t) { return kVireoOk; }
void VireoEngineKit::setHostName(const std::string&) {}
void VireoEngineKit::setLogReportContext(const std::string&, const std::string&) {}
void VireoEngineKit::setDnsResults(const std::map<std::string, std::string>&) {}

}  // namespace platform::engine_kit
