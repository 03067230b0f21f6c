/*
 * Forwards each operation to one umockdev testbed object, which the constructor creates and the
 * destructor releases. Errors that umockdev reports through a GError, and a node without a
 * descriptor, become std::runtime_error. An ioctl handler moves to the heap and belongs to the
 * signal connection, so it outlives the HandleIoctls call that installed it.
 */
#include "tests/support/hardware/Testbed.h"

#include <stdexcept>

namespace support {
namespace {

// The exception copies the message, so the caller's g_autoptr may free the error while the stack
// unwinds.
void ThrowIfSet(const GError* error) {
  if (error) throw std::runtime_error(error->message);
}

gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer handler) {
  (*static_cast<Testbed::IoctlHandler*>(handler))(client);
  // True tells umockdev that the call has been dealt with.
  return true;
}

// GLib runs this when the signal's closure goes; it pairs with the new in HandleIoctls.
void DeleteHandler(gpointer handler, GClosure*) { delete static_cast<Testbed::IoctlHandler*>(handler); }

}  // namespace

Testbed::Testbed() : m_testbed(umockdev_testbed_new()) {
  if (!umockdev_in_mock_environment()) {
    throw std::runtime_error("umockdev's library does not stand in front of the C library");
  }
}

Testbed::~Testbed() { g_object_unref(m_testbed); }

std::string Testbed::Root() const {
  const g_autofree gchar* root = umockdev_testbed_get_root_dir(m_testbed);
  return root;
}

void Testbed::Add(const std::string& description) {
  g_autoptr(GError) error = nullptr;
  umockdev_testbed_add_from_string(m_testbed, description.c_str(), &error);
  ThrowIfSet(error);
}

void Testbed::Remove(const std::string& sysPath) {
  // The event goes first, while the device still exists for listeners to look at.
  umockdev_testbed_uevent(m_testbed, sysPath.c_str(), "remove");
  umockdev_testbed_remove_device(m_testbed, sysPath.c_str());
}

void Testbed::Unplug(const std::string& sysPath) {
  umockdev_testbed_uevent(m_testbed, sysPath.c_str(), "remove");
}

void Testbed::SetAttribute(const std::string& sysPath, const std::string& name, const std::string& value) {
  umockdev_testbed_set_attribute(m_testbed, sysPath.c_str(), name.c_str(), value.c_str());
}

int Testbed::DeviceEnd(const std::string& node) const {
  const int descriptor = umockdev_testbed_get_dev_fd(m_testbed, node.c_str());
  if (descriptor < 0) throw std::runtime_error("there is no emulated node " + node);
  return descriptor;
}

void Testbed::HandleIoctls(const std::string& node, IoctlHandler handler) {
  g_autoptr(GError) error = nullptr;
  if (handler) {
    g_autoptr(UMockdevIoctlBase) listener = umockdev_ioctl_base_new();
    g_signal_connect_data(listener, "handle-ioctl", G_CALLBACK(OnIoctl), new IoctlHandler(std::move(handler)),
                          &DeleteHandler, GConnectFlags{});
    umockdev_testbed_attach_ioctl(m_testbed, node.c_str(), listener, &error);
  } else {
    umockdev_testbed_detach_ioctl(m_testbed, node.c_str(), &error);
  }
  // Serves both branches: a failed attach and a failed detach throw alike.
  ThrowIfSet(error);
}

}  // namespace support
