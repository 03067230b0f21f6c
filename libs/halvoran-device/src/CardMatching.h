#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "libs/halvoran-device/src/DeviceInfo.h"
#include "libs/halvoran-video/src/IVideoDeviceEngine.h"

// A capture card shows up as a camera and as a sound input. These find the two, and the size to capture.

namespace HALVORAN_DEVICE {

struct CardIdParts {
  std::string camera;  ///< The USB vendor and product id, which the camera's id contains.
  std::string sound;   ///< The USB serial number, which the sound input's id contains.
};

/// An id without a separator, or that begins with it, is both parts.
CardIdParts splitCardId(std::string_view cardId);

/// The id of the first device that contains `part`, or of the first that also contains `preferred` if there
/// is one. An empty part, which would match any of the user's devices, matches none.
std::optional<std::string> findDeviceId(std::span<const DeviceInfo> devices, std::string_view part,
                                        std::string_view preferred = {});

/// The tallest size within the limits, the first of equally tall ones. The first size when none fits, and 0
/// by 0 when there is none.
HALVORAN_VIDEO::VideoResolution chooseResolution(std::span<const HALVORAN_VIDEO::VideoResolution> sizes,
                                                 unsigned maxWidth, unsigned maxHeight);

}  // namespace HALVORAN_DEVICE
