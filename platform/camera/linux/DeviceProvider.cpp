/*
 * Wraps one GStreamer device provider: creates and starts it, lists its video sources and passes
 * on its messages as change notices. The messages arrive through a synchronous bus handler, on
 * whichever thread posts them, so the change callback must cope with that. If creation or start
 * fails, `m_provider` stays empty and the object acts as a provider without cameras.
 */
#include "platform/camera/linux/DeviceProvider.h"

#include "platform/base/include/CloseOnExec.h"
#include "platform/base/include/Owned.h"

namespace platform::camera {
namespace {

constexpr char kCameraClass[] = "Video/Source";

GstPtr<GstDeviceProvider> Instantiate(const std::string& name) {
  const GstPtr<GstPluginFeature> listed(GST_PLUGIN_FEATURE(gst_device_provider_factory_find(name.c_str())));
  // Loading may return another object than the one listed, so both references are held.
  const GstPtr<GstPluginFeature> loaded(listed ? gst_plugin_feature_load(listed.get()) : nullptr);
  if (!loaded) return nullptr;
  const GType type =
      gst_device_provider_factory_get_device_provider_type(GST_DEVICE_PROVIDER_FACTORY(loaded.get()));
  return GstPtr<GstDeviceProvider>(GST_DEVICE_PROVIDER(gst_object_ref_sink(g_object_new(type, nullptr))));
}

}  // namespace

std::vector<std::string> DeviceProvider::InstalledNames() {
  // Sorted by descending rank; providers below marginal rank are left out.
  const Owned<GList, &gst_plugin_feature_list_free> factories(
      g_list_sort(gst_device_provider_factory_list_get_device_providers(GST_RANK_MARGINAL),
                  &gst_plugin_feature_rank_compare_func));
  std::vector<std::string> names;
  for (const GList* link = factories.get(); link; link = link->next) {
    if (gst_device_provider_factory_has_classes(GST_DEVICE_PROVIDER_FACTORY(link->data), kCameraClass)) {
      names.emplace_back(GST_OBJECT_NAME(link->data));
    }
  }
  return names;
}

DeviceProvider::DeviceProvider(std::string name, int connection, std::function<void()> onChange)
    : m_name(std::move(name)), m_onChange(std::move(onChange)) {
  const NewDescriptorsCloseOnExec sweep;  // the bus's, and what the provider's start opens
  auto provider = Instantiate(m_name);
  if (!provider) return;
  if (connection >= 0 && HasProperty(provider.get(), "fd")) {
    g_object_set(provider.get(), "fd", connection, nullptr);
  }
  const GstPtr<GstBus> bus(gst_device_provider_get_bus(provider.get()));
  // Set before the start, so that no early message is missed. The handler holds a bare `this`,
  // which the destructor has to take back.
  gst_bus_set_sync_handler(bus.get(), &OnMessage, this, nullptr);
  if (gst_device_provider_start(provider.get())) m_provider = std::move(provider);
}

DeviceProvider::~DeviceProvider() {
  if (!m_provider) return;
  gst_device_provider_stop(m_provider.get());
  const GstPtr<GstBus> bus(gst_device_provider_get_bus(m_provider.get()));
  gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
}

std::vector<GstPtr<GstDevice>> DeviceProvider::Cameras() const {
  const Owned<GList, &g_list_free> devices(m_provider ? gst_device_provider_get_devices(m_provider.get())
                                                      : nullptr);
  std::vector<GstPtr<GstDevice>> cameras;
  for (const GList* link = devices.get(); link; link = link->next) {
    // Takes over the list's reference before the test, so devices of other classes are released
    // too; `g_list_free` frees just the links.
    GstPtr<GstDevice> device(GST_DEVICE(link->data));
    if (gst_device_has_classes(device.get(), kCameraClass)) cameras.push_back(std::move(device));
  }
  return cameras;
}

bool DeviceProvider::Hides(const DeviceProvider& other) const {
  const Owned<gchar*, &g_strfreev> hidden(
      m_provider ? gst_device_provider_get_hidden_providers(m_provider.get()) : nullptr);
  // `hidden` is null if the provider did not start, and then it hides nothing.
  return hidden && g_strv_contains(hidden.get(), other.m_name.c_str());
}

GstBusSyncReply DeviceProvider::OnMessage(GstBus*, GstMessage* message, gpointer self) {
  // A sync handler that drops a message has to release it. Dropping also keeps messages from
  // piling up in the bus's queue.
  gst_message_unref(message);
  static_cast<DeviceProvider*>(self)->m_onChange();
  return GST_BUS_DROP;
}

}  // namespace platform::camera
