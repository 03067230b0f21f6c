#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/halvoran-device/src/HalvoranDevice.h"
#include "tests/support/Inbox.h"
#include "tests/support/cameras/Quadrants.h"
#include "tests/support/cameras/TestCameras.h"
#include "tests/support/hardware/Testbed.h"
#include "tests/support/sound/PrivateSoundServer.h"

namespace HALVORAN_DEVICE {

using Lines = std::vector<std::string>;

inline std::string Ids(const std::vector<DeviceInfo>& devices) {
  std::string ids;
  for (const DeviceInfo& device : devices) ids += (ids.empty() ? "" : " ") + device.deviceID;
  return '[' + ids + ']';
}

struct Picture {
  std::vector<uint8_t> planes;  ///< Empty when only the size is announced.
  int width;
  int height;

  testing::AssertionResult Shows(int grey) const {
    if (planes.empty()) return testing::AssertionFailure() << "no picture";
    return support::I420ShowsQuadrants(planes.data(), width, height, grey);
  }
};

/// A device object and everything that it has reported.
struct Consumer {
  explicit Consumer(const support::TempDir& logs) : device(logs.Path(), 0) {}

  /// Answers the flags that were set.
  Lines Init() {
    bool flags[5] = {};
    EXPECT_TRUE(device.init(
        {OnList("camera added"), OnList("camera removed"), OnList("microphone added"),
         OnList("microphone removed"), OnList("speaker added"), OnList("speaker removed"),
         OnList("card added"), OnList("card removed"), OnList("signal added"), OnList("signal removed"),
         OnVolume("speaker volume"), OnVolume("microphone louder"), OnVolume("microphone softer")},
        flags[0], flags[1], flags[2], flags[3], flags[4]));
    const Lines names{"recording", "playout", "camera", "recording permission", "camera permission"};
    Lines set;
    for (size_t i = 0; i < names.size(); ++i) {
      if (flags[i]) set.push_back(names[i]);
    }
    return set;
  }

  DeviceListCallback OnList(const std::string& what) {
    return [this, what](const auto& changed, const auto& previous, const auto& current) {
      changes.Add(what + ' ' + Ids(changed) + ": " + Ids(previous) + " -> " + Ids(current));
    };
  }

  VolumeCallback OnVolume(const std::string& what) {
    return [this, what](int volume) { changes.Add(what + ' ' + std::to_string(volume)); };
  }

  VideoFrameCallback OnPicture() {
    return [this](const void* data, int width, int height, unsigned long long) {
      const auto* planes = static_cast<const uint8_t*>(data);
      pictures.Add({{planes, planes + (data ? width * height * 3 / 2 : 0)}, width, height});
    };
  }

  support::Inbox<std::string> changes;
  support::Inbox<Picture> pictures;
  HalvoranDevice device;
};

/// A machine with a private sound server, test cameras and an emulated USB bus.
class DeviceTest : public testing::Test {
 protected:
  support::PrivateSoundServer m_sound;
  support::TestCameras m_cameras;
  support::Testbed m_testbed;
  support::TempDir m_logs;
};

}  // namespace HALVORAN_DEVICE
