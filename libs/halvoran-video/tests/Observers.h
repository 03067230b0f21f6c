#pragma once

#include <string>
#include <vector>

#include "libs/halvoran-video/src/IVideoDeviceEngine.h"
#include "tests/support/DeviceChange.h"
#include "tests/support/Inbox.h"

namespace HALVORAN_VIDEO {

class ChangeRecorder : public IVideoDeviceObserver {
 public:
  using Cameras = const VideoDevice*;

  void OnDevicesAdded(Cameras a, int aCount, Cameras b, int bCount, Cameras c, int cCount) override {
    changes.Add(support::DescribeChange("added", a, aCount, b, bCount, c, cCount));
  }
  void OnDevicesRemoved(Cameras a, int aCount, Cameras b, int bCount, Cameras c, int cCount) override {
    changes.Add(support::DescribeChange("removed", a, aCount, b, bCount, c, cCount));
  }

  support::Inbox<std::string> changes;
};

class FrameRecorder : public IVideoFrameObserver {
 public:
  struct Frame {
    std::vector<uint8_t> planes;
    int width;
    int height;
  };

  bool OnVideoFrame(const void* i420, int width, int height, unsigned long long) override {
    const auto* planes = static_cast<const uint8_t*>(i420);
    const int size = width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2);
    frames.Add({{planes, planes + size}, width, height});
    return true;
  }

  support::Inbox<Frame> frames;
};

}  // namespace HALVORAN_VIDEO
