#pragma once

#include <vector>

#include "platform/camera/include/Cameras.h"
#include "platform/camera/linux/GstHandles.h"

namespace platform::camera {

/// The size of each format in `offered` that we can decode. A range of sizes counts as its largest.
std::vector<PictureSize> FormatSizes(const GstCaps* offered);

/// The format in `offered` that serves `size` and `fps` with the least loss, and then with the
/// least work. Null if we can decode none.
GstPtr<GstCaps> ChooseFormat(const GstCaps* offered, PictureSize size, int fps);

bool IsJpeg(const GstCaps* format);

}  // namespace platform::camera
