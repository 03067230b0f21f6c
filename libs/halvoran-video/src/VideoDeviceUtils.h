#pragma once

#include "libs/halvoran-video/src/Components.h"

namespace HALVORAN_VIDEO {

/// Has no state, so any thread may call it. A camera whose id does not fit its record is left out of the
/// list; one whose name does not fit is listed without a name.
class VideoDeviceUtils final : public IVideoDeviceUtils {
 public:
  StatusCode AllVideoDevices(VideoDevice* out, unsigned& count) override;
  StatusCode VideoDeviceName(const std::string& id, char* name) override;
  StatusCode VideoDeviceSupportResolutions(const std::string& id, VideoResolution* out,
                                           unsigned& count) override;
  bool VideoDeviceIsExist(const std::string& id) override;
  bool VideoDeviceIsVirtual(const std::string& id, bool defaultValue) override;
  bool VideoDeviceIsOccupiedExclusively(const std::string& id, bool defaultValue) override;
  bool VideoDeviceIsBuiltin(const std::string& id, bool defaultValue) override;
};

}  // namespace HALVORAN_VIDEO
