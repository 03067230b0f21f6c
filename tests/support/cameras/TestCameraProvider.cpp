// A GStreamer plug-in whose cameras are the files in the folder that TEST_CAMERA_FOLDER names.
// Any process plugs a camera in by moving a file there, and unplugs it by deleting the file.

#include "tests/support/cameras/TestCameraProvider.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tests/support/cameras/TestCameraDevice.h"

namespace {

namespace fs = std::filesystem;

/// Keeps the providers in step with the folder. Every library that looks at the cameras has a provider of its
/// own, and none is ever stopped.
class CameraFolder {
 public:
  static CameraFolder& Instance() {
    // Made by whoever asks first and never destroyed, since its thread goes on using it.
    static auto* const instance = new CameraFolder(g_getenv("TEST_CAMERA_FOLDER"));
    return *instance;
  }

  void Serve(GstDeviceProvider* provider) {
    const std::scoped_lock lock(m_mutex);
    // A provider's first call creates an empty record, so it gets a device for each camera file; a
    // repeated call adds only what is new.
    Update(provider, m_providers[provider], Files());
  }

  // Runs on the watching thread and on that of `RescanTestCameras`; the lock keeps the two from
  // adding the same camera twice. The folder is listed once, so all providers are brought to the
  // same state, each with device objects of its own.
  void Rescan() {
    const std::scoped_lock lock(m_mutex);
    const std::set<fs::path> files = Files();
    for (auto& [provider, devices] : m_providers) Update(provider, devices, files);
  }

 private:
  using Devices = std::map<fs::path, GstDevice*>;  // The provider owns them.

  explicit CameraFolder(fs::path path) : m_path(std::move(path)) {
    const int changes = inotify_init1(IN_CLOEXEC);
    // The watch stands before the first listing, so a file that arrives in between is still
    // reported. Writing a file in place raises neither event, while a move makes it appear
    // complete.
    if (inotify_add_watch(changes, m_path.c_str(), IN_MOVED_TO | IN_DELETE) < 0) {
      g_error("cannot watch the test cameras");
    }
    m_thread = std::thread([this, changes] {
      // The events themselves are not read, because `Rescan` compares the whole folder. Several
      // changes in one read, or a rescan without any change, therefore do no harm.
      for (char events[4096]; read(changes, events, sizeof events) > 0 || errno == EINTR;) Rescan();
    });
  }

  std::set<fs::path> Files() const {
    std::set<fs::path> files;
    // With an error code the iterator ends instead of throwing, so a folder that is gone counts as
    // empty and its cameras are unplugged.
    std::error_code gone;
    for (fs::directory_iterator entry(m_path, gone); entry != fs::directory_iterator();
         entry.increment(gone)) {
      if (entry->path().extension() == ".camera") files.insert(entry->path());
    }
    return files;
  }

  static void Update(GstDeviceProvider* provider, Devices& devices, const std::set<fs::path>& files) {
    std::erase_if(devices, [&](const auto& plugged) {
      if (files.contains(plugged.first)) return false;
      // This releases the provider's reference, so the stored pointer must not be used again and
      // its record goes too.
      gst_device_provider_device_remove(provider, plugged.second);
      return true;
    });
    for (const fs::path& file : files) {
      // A known path is not read again, so new contents under the same name count only after a
      // scan has found the file missing. A file that vanished since the listing gives null and is
      // not recorded.
      if (GstDevice* device = devices.contains(file) ? nullptr : NewTestCameraDevice(file)) {
        devices[file] = device;
        gst_device_provider_device_add(provider, device);
      }
    }
  }

  const fs::path m_path;
  std::mutex m_mutex;  ///< Guards `m_providers`.
  std::map<GstDeviceProvider*, Devices> m_providers;
  std::thread m_thread;
};

struct TestCameraProvider {
  GstDeviceProvider parent;
};

struct TestCameraProviderClass {
  GstDeviceProviderClass parent;
};

G_DEFINE_TYPE(TestCameraProvider, test_camera_provider, GST_TYPE_DEVICE_PROVIDER)

void test_camera_provider_class_init(TestCameraProviderClass* type) {
  type->parent.start = [](GstDeviceProvider* provider) -> gboolean {
    CameraFolder::Instance().Serve(provider);
    return true;
  };
  gst_device_provider_class_set_static_metadata(&type->parent, "Test cameras", "Source/Video",
                                                "Cameras described by files", "Halvoran");
}

void test_camera_provider_init(TestCameraProvider*) {}

gboolean RegisterProvider(GstPlugin* plugin) {
  // Registering does not touch the folder yet; the watch begins when a provider starts or a rescan
  // is asked for.
  return gst_device_provider_register(plugin, "testcameraprovider", GST_RANK_PRIMARY,
                                      test_camera_provider_get_type());
}

}  // namespace

// Works on the caller's thread: on return, the providers served so far match the folder as it was
// listed, without waiting for an event.
void RescanTestCameras() { CameraFolder::Instance().Rescan(); }

// `GST_PLUGIN_DEFINE` uses this macro itself, so it must be defined first.
#define PACKAGE "halvoran"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, testcameras, "Test cameras", RegisterProvider, "1",
                  GST_LICENSE_UNKNOWN, PACKAGE, "tests")
