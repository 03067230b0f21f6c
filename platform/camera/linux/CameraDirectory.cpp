/*
 * Gathers the cameras of GStreamer's device providers into one list and counts its changes.
 * Providers report through `NoteChange`, which raises the revision; waiting threads wake and can
 * build the list afresh through `Devices`, as no camera list is cached. The provider list and the
 * revision have a lock each. PipeWire's provider comes and goes with its server, while the others
 * start with the directory and stay.
 */
#include "platform/camera/linux/CameraDirectory.h"

#include <algorithm>
#include <map>

namespace platform::camera {
namespace {

constexpr char kPipeWireProvider[] = "pipewiredeviceprovider";

}  // namespace

CameraDirectory* CameraDirectory::Instance() {
  // A failed start is remembered too: later calls return null without trying again.
  static CameraDirectory* const instance = []() -> CameraDirectory* {
    gst_segtrap_set_enabled(false);  // Fatal signals belong to the host and its crash handlers.
    return gst_init_check(nullptr, nullptr, nullptr) ? new CameraDirectory : nullptr;
  }();
  return instance;
}

CameraDirectory::CameraDirectory() {
  for (const std::string& name : DeviceProvider::InstalledNames()) {
    if (name == kPipeWireProvider) {
      m_pipeWire = new PipeWirePresence(std::bind_front(&CameraDirectory::OnPipeWireChanged, this));
    } else {
      StartProvider(name, -1);
    }
  }
}

std::vector<CameraDevice> CameraDirectory::Devices() const {
  std::vector<CameraDevice> devices;
  std::map<std::string, int> uses;
  for (GstPtr<GstDevice>& source : Sources()) {
    // `uses` counts the ids without their suffix, so three equal ones become "cam", "cam#2" and
    // "cam#3".
    std::string& id = devices.emplace_back(DescribeDevice(std::move(source))).camera.id;
    // The inputs of one board, or two programs that chose the same name, would share an id.
    if (const int use = ++uses[id]; use > 1) id += '#' + std::to_string(use);
  }
  return devices;
}

uint64_t CameraDirectory::Revision() const {
  const std::scoped_lock lock(m_revisionMutex);
  return m_revision;
}

bool CameraDirectory::WaitForChange(uint64_t& seen, const std::stop_token& stop) const {
  std::unique_lock lock(m_revisionMutex);
  // The condition is tested before sleeping, so a change between two calls is not missed. A move
  // from 4 to 7 in the meantime wakes the caller once, with `seen` at 7.
  m_changed.wait(lock, stop, [&] { return m_revision != seen; });
  seen = m_revision;
  return !stop.stop_requested();
}

DeviceProvider* CameraDirectory::StartProvider(const std::string& name, int connection) {
  auto* provider = new DeviceProvider(name, connection, [this] { NoteChange(); });
  const std::scoped_lock lock(m_providersMutex);
  return m_providers.emplace_back(provider);
}

void CameraDirectory::OnPipeWireChanged(int connection) {
  if (connection >= 0) {
    // Stopped only now, since right after its server's end the provider is still handling that on its own
    // thread. The next connection comes a second later at the earliest.
    m_retiredProvider.reset();
    m_pipeWireProvider = StartProvider(kPipeWireProvider, connection);
  } else {
    const std::scoped_lock lock(m_providersMutex);
    // `Sources` holds this lock while it uses a provider, so once this one is off the list no
    // reader is still using it.
    std::erase(m_providers, m_pipeWireProvider);
    m_retiredProvider.reset(m_pipeWireProvider);
  }
  NoteChange();
}

std::vector<GstPtr<GstDevice>> CameraDirectory::Sources() const {
  const std::scoped_lock lock(m_providersMutex);
  std::vector<GstPtr<GstDevice>> sources;
  for (const auto& provider : m_providers) {
    // Without this, a camera that two providers offer would be listed twice.
    if (std::ranges::any_of(m_providers, [&](const auto& other) { return other->Hides(*provider); })) {
      continue;
    }
    std::ranges::move(provider->Cameras(), std::back_inserter(sources));
  }
  return sources;
}

void CameraDirectory::NoteChange() {
  // Leaves the provider lock alone, so a provider can report a change while `Sources` holds that
  // one.
  const std::scoped_lock lock(m_revisionMutex);
  ++m_revision;
  m_changed.notify_all();
}

std::optional<CameraDevice> FindCameraDevice(const std::string& id) {
  if (const CameraDirectory* directory = CameraDirectory::Instance()) {
    for (CameraDevice& device : directory->Devices()) {
      if (device.camera.id == id) return std::move(device);
    }
  }
  return std::nullopt;
}

}  // namespace platform::camera
