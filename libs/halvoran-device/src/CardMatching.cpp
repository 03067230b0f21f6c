#include "libs/halvoran-device/src/CardMatching.h"

#include <algorithm>
#include <utility>

#include "libs/halvoran-capturecard/src/IHalvoranCaptureCardManager.h"
#include "libs/halvoran-device/src/Log.h"

namespace HALVORAN_DEVICE {

using HALVORAN_VIDEO::VideoResolution;

CardIdParts splitCardId(std::string_view cardId) {
  constexpr std::string_view kSeparator = HALVORAN_CAPTURECARD::kCardIdSeparator;
  const size_t position = cardId.find(kSeparator);
  if (position == 0 || position == std::string_view::npos) return {std::string(cardId), std::string(cardId)};
  return {std::string(cardId.substr(0, position)), std::string(cardId.substr(position + kSeparator.size()))};
}

std::optional<std::string> findDeviceId(std::span<const DeviceInfo> devices, std::string_view part,
                                        std::string_view preferred) {
  if (part.empty()) return std::nullopt;
  for (const std::string_view second : {preferred, part}) {
    const auto found = std::ranges::find_if(devices, [&](const DeviceInfo& device) {
      return device.deviceID.find(part) != std::string::npos &&
             device.deviceID.find(second) != std::string::npos;
    });
    if (found != devices.end()) return found->deviceID;
  }
  return std::nullopt;
}

VideoResolution chooseResolution(std::span<const VideoResolution> sizes, unsigned maxWidth,
                                 unsigned maxHeight) {
  VideoResolution chosen{};
  for (size_t index = 0; index < sizes.size(); ++index) {
    const VideoResolution& size = sizes[index];
    if (std::cmp_greater(size.width, maxWidth) || std::cmp_greater(size.height, maxHeight)) continue;
    kLog.Info("resolution {} {} {}", index, size.width, size.height);
    if (size.height > chosen.height) chosen = size;
  }
  return chosen.height == 0 && !sizes.empty() ? sizes.front() : chosen;
}

}  // namespace HALVORAN_DEVICE
