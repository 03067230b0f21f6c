/*
 * Presents cameras to GStreamer as files in one folder per process. The constructor points
 * GStreamer there through environment variables, which child processes inherit. Plug writes a file
 * and Unplug removes it, and each then rescans so that the list follows at once. The ids in
 * m_files are also how Plug tells the new camera from those it already knows.
 */
#include "tests/support/cameras/TestCameras.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/camera/include/Cameras.h"
#include "tests/support/Files.h"
#include "tests/support/cameras/TestCameraProvider.h"

namespace support {
namespace {

/// GStreamer starts once, so every object of a process uses the same folder.
const TempDir& Folder() {
  static const TempDir folder;
  return folder;
}

}  // namespace

TestCameras::TestCameras() {
  setenv("TEST_CAMERA_FOLDER", Folder().Path().c_str(), true);
  setenv("GST_PLUGIN_SYSTEM_PATH_1_0", (BinDir() / "gstreamer").c_str(), true);
  setenv("GST_REGISTRY_1_0", (Folder() / "registry.bin").c_str(), true);
  setenv("GST_REGISTRY_FORK", "no", true);  // GStreamer's scanner cannot load a sanitized plug-in.
}

// The key is copied because Unplug erases the entry that holds it.
TestCameras::~TestCameras() {
  while (!m_files.empty()) Unplug(std::string(m_files.begin()->first));
}

std::string TestCameras::Plug(const TestCamera& camera) {
  static int plugged = 100000;
  const auto draft = Folder() / "draft";
  // Starting from 100001 keeps names at six digits, so their alphabetical order is the order of
  // plugging.
  const auto file = Folder() / (std::to_string(++plugged) + ".camera");  // listed in the order of names
  WriteFile(draft, "[camera]\nid=" + camera.id + "\nname=" + camera.name + "\nkind=" + camera.kind +
                       "\nsizes=" + camera.sizes + "\nusb=" + camera.usb + "\nserial=" + camera.serial +
                       "\nnode=" + camera.node + "\ngrey=" + std::to_string(camera.grey));
  // Renaming shows the file under its final name only once it is fully written.
  std::filesystem::rename(draft, file);
  RescanTestCameras();

  const auto cameras = platform::camera::ListCameras();
  for (const auto& listed : cameras.value()) {
    // Emplacing fails for an id that is already known, so the first success is the new camera.
    if (m_files.emplace(listed.id, file).second) return listed.id;
  }
  throw std::runtime_error("the camera has no id of its own");
}

void TestCameras::Unplug(const std::string& id) {
  std::filesystem::remove(m_files.at(id));
  m_files.erase(id);
  RescanTestCameras();
}

}  // namespace support
