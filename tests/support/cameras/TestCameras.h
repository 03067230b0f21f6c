#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace support {

/// A camera that shows four quadrants at 30 pictures a second: red and green above, blue and a grey of its
/// own below. The fields are also the keys of its file, and the options of `plug` in index.js.
struct TestCamera {
  /// The camera's id, to which a USB camera adds "-<usb>-<serial>".
  std::string id;
  std::string name = "Test Camera";
  /// Empty, "builtin", "virtual", "jpeg" (it delivers nothing else) or "broken" (it fails to start).
  std::string kind;
  std::string sizes = "640x480 1280x720";
  /// Vendor and product id, as in "2935000c".
  std::string usb;
  std::string serial;
  /// The Video4Linux node that it claims to be, for a testbed to emulate.
  std::string node;
  int grey = 200;
};

/// Makes test cameras the only cameras of this process and its children, so it comes before their first look
/// at the cameras. What is still plugged in is unplugged when the object goes.
class TestCameras {
 public:
  TestCameras();
  ~TestCameras();
  TestCameras(const TestCameras&) = delete;
  TestCameras& operator=(const TestCameras&) = delete;

  /// Both return once this process's list shows the change. `Plug` answers the camera's id.
  std::string Plug(const TestCamera& camera);
  void Unplug(const std::string& id);

 private:
  std::map<std::string, std::filesystem::path> m_files;  ///< By id.
};

}  // namespace support
