#pragma once

#include <cstdint>
#include <string>

#include "addons/halvoran-remotewindowmanager/src/Records.h"
#include "platform/base/include/Geometry.h"

namespace HALVORAN_REMOTEWINDOWMANAGER {

struct WindowInfo {
  uint64_t windowId = UINT64_MAX;  ///< All bits set when unknown.
  int32_t pid = -1;                ///< -1 when unknown.
  std::string role;
  std::string subRole;
  std::string title;
  bool minimized = false;
  bool fullScreen = false;
  bool focused = false;
  WindowRect rect;
};

inline WindowRect ToWindowRect(const platform::Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace HALVORAN_REMOTEWINDOWMANAGER
