// A GStreamer plug-in whose cameras are the files in the folder that TEST_CAMERA_FOLDER names.
// Any process plugs a camera in by moving a file there, and unplugs it by deleting the file.

#include "tests/support/cameras/TestCameraProvider.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tests/support/cameras/TestCameraDevice.h"

namespace {

namespace fs = std::filesystem;

class FolderWatch;

/// Every library that looks at the cameras has a provider of its own. The mutex also guards their rescans.
struct Watches {
  std::mutex mutex;
  std::set<FolderWatch*> all;
};

Watches& AllWatches() {
  static auto* const watches = new Watches;
  return *watches;
}

/// Keeps a provider's devices in step with the folder.
class FolderWatch {
 public:
  FolderWatch(GstDeviceProvider* provider, fs::path folder)
      : m_provider(provider), m_folder(std::move(folder)) {
    inotify_add_watch(m_changes, m_folder.c_str(), IN_MOVED_TO | IN_DELETE);
    const std::scoped_lock lock(AllWatches().mutex);
    AllWatches().all.insert(this);
    Rescan();
    m_thread = std::thread(&FolderWatch::Run, this);
  }

  ~FolderWatch() {
    eventfd_write(m_stop, 1);
    m_thread.join();
    close(m_changes);
    close(m_stop);
    const std::scoped_lock lock(AllWatches().mutex);
    AllWatches().all.erase(this);
  }

  void Rescan() {
    std::set<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(m_folder, ignored)) {
      if (entry.path().extension() == ".camera") files.insert(entry.path());
    }
    std::erase_if(m_devices, [&](const auto& plugged) {
      if (files.erase(plugged.first)) return false;
      gst_device_provider_device_remove(m_provider, plugged.second);
      return true;
    });
    for (const fs::path& file : files) {
      if (GstDevice* device = NewTestCameraDevice(file)) {
        m_devices[file] = device;
        gst_device_provider_device_add(m_provider, device);
      }
    }
  }

 private:
  void Run() {
    pollfd sources[] = {{m_changes, POLLIN, 0}, {m_stop, POLLIN, 0}};
    while (!sources[1].revents) {
      char events[4096];
      if (poll(sources, std::size(sources), -1) > 0 && read(m_changes, events, sizeof events) > 0) {
        RescanTestCameras();
      }
    }
  }

  GstDeviceProvider* const m_provider;
  const fs::path m_folder;
  const int m_changes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  const int m_stop = eventfd(0, EFD_CLOEXEC);
  std::map<fs::path, GstDevice*> m_devices;  // the provider owns them
  std::thread m_thread;
};

struct TestCameraProvider {
  GstDeviceProvider parent;
  FolderWatch* watch;
};

struct TestCameraProviderClass {
  GstDeviceProviderClass parent;
};

G_DEFINE_TYPE(TestCameraProvider, test_camera_provider, GST_TYPE_DEVICE_PROVIDER)

void test_camera_provider_class_init(TestCameraProviderClass* type) {
  type->parent.start = [](GstDeviceProvider* provider) -> gboolean {
    const char* folder = g_getenv("TEST_CAMERA_FOLDER");
    if (folder) reinterpret_cast<TestCameraProvider*>(provider)->watch = new FolderWatch(provider, folder);
    return folder != nullptr;
  };
  type->parent.stop = [](GstDeviceProvider* provider) {
    delete reinterpret_cast<TestCameraProvider*>(provider)->watch;
  };
  gst_device_provider_class_set_static_metadata(&type->parent, "Test cameras", "Source/Video",
                                                "Cameras described by files", "Halvoran");
}

void test_camera_provider_init(TestCameraProvider*) {}

gboolean RegisterProvider(GstPlugin* plugin) {
  return gst_device_provider_register(plugin, "testcameraprovider", GST_RANK_PRIMARY,
                                      test_camera_provider_get_type());
}

}  // namespace

void RescanTestCameras() {
  const std::scoped_lock lock(AllWatches().mutex);
  for (FolderWatch* watch : AllWatches().all) watch->Rescan();
}

#define PACKAGE "halvoran"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, testcameras, "Test cameras", RegisterProvider, "1",
                  GST_LICENSE_UNKNOWN, PACKAGE, "tests")
