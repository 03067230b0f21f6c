#include "platform/camera/linux/CameraDirectory.h"

#include <map>

namespace platform::camera {

CameraDirectory* CameraDirectory::Instance() {
  static CameraDirectory* const instance = []() -> CameraDirectory* {
    gst_segtrap_set_enabled(false);  // Fatal signals belong to the host and its crash handlers.
    return gst_init_check(nullptr, nullptr, nullptr) ? new CameraDirectory : nullptr;
  }();
  return instance;
}

CameraDirectory::CameraDirectory() : m_monitor(gst_device_monitor_new()) {
  const GstPtr<GstBus> bus(gst_device_monitor_get_bus(m_monitor));
  gst_bus_set_sync_handler(bus.get(), &OnMessage, this, nullptr);
  // With no provider installed there is nothing to start, and the list stays empty.
  if (gst_device_monitor_add_filter(m_monitor, "Video/Source", nullptr) != 0) {
    gst_device_monitor_start(m_monitor);
  }
}

std::vector<CameraDevice> CameraDirectory::Devices() const {
  std::vector<CameraDevice> devices;
  std::map<std::string, int> uses;
  GList* sources = gst_device_monitor_get_devices(m_monitor);
  for (GList* link = sources; link; link = link->next) {
    CameraDevice& device = devices.emplace_back(DescribeDevice(GstPtr<GstDevice>(GST_DEVICE(link->data))));
    // The inputs of one board, or two programs that chose the same name, would share an id.
    if (const int use = ++uses[device.camera.id]; use > 1) device.camera.id += '#' + std::to_string(use);
  }
  g_list_free(sources);
  return devices;
}

uint64_t CameraDirectory::Revision() const {
  const std::lock_guard lock(m_mutex);
  return m_revision;
}

bool CameraDirectory::WaitForChange(uint64_t& seen, std::stop_token stop) const {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, stop, [&] { return m_revision != seen; });
  seen = m_revision;
  return !stop.stop_requested();
}

GstBusSyncReply CameraDirectory::OnMessage(GstBus*, GstMessage* message, gpointer directory) {
  auto* self = static_cast<CameraDirectory*>(directory);
  gst_message_unref(message);
  const std::lock_guard lock(self->m_mutex);
  ++self->m_revision;
  self->m_changed.notify_all();
  return GST_BUS_DROP;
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
