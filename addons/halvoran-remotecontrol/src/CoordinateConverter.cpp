#include "addons/halvoran-remotecontrol/src/CoordinateConverter.h"

#include <algorithm>
#include <cmath>

#include "addons/halvoran-remotecontrol/src/Log.h"
#include "libs/halvoran-common/src/Truncate.h"
#include "platform/desktop/include/Displays.h"

namespace HALVORAN_REMOTECONTROL {

CoordinateConverterClient::CoordinateConverterClient(ClientViewportLocation location,
                                                     RectangularAreaSize size) {
  const auto scope = kLog.Scope();
  Set(location, size);
}

void CoordinateConverterClient::Set(ClientViewportLocation location, RectangularAreaSize size) {
  const auto scope = kLog.Scope();
  m_viewportLocation = location;
  m_viewportSize = size;
  kLog.Info("client_viewport_location_ is {}:{} , client_viewport_size_ is {}:{}", location.x, location.y,
            size.width, size.height);
}

bool CoordinateConverterClient::WindowToViewport(int32_t& x, int32_t& y) const {
  const int64_t viewportX = int64_t{x} - m_viewportLocation.x;
  const int64_t viewportY = int64_t{y} - m_viewportLocation.y;
  x = static_cast<int32_t>(viewportX);
  y = static_cast<int32_t>(viewportY);
  return viewportX >= 0 && viewportX <= m_viewportSize.width && viewportY >= 0 &&
         viewportY <= m_viewportSize.height;
}

std::optional<CoordinateConverterHost> CoordinateConverterHost::Create(
    RectangularAreaSize clientViewportSize) {
  const auto scope = kLog.Scope();
  const platform::Rect screen = platform::desktop::MainDisplay().bounds;
  CoordinateConverterHost converter;
  if (!converter.Set(clientViewportSize, SetLocalScreenSize())) return std::nullopt;
  converter.m_screenX = screen.x;
  converter.m_screenY = screen.y;
  return converter;
}

bool CoordinateConverterHost::Set(RectangularAreaSize clientViewportSize,
                                  RectangularAreaSize hostScreenSize) {
  const auto scope = kLog.Scope();
  const auto [width, height] = clientViewportSize;
  if (width == 0 || height == 0) {
    kLog.Error("Client viewport area size must be Non-Zero!");
    return false;
  }
  kLog.Info("client_viewport_size is {}:{} , host_screen_size is {}:{}", width, height, hostScreenSize.width,
            hostScreenSize.height);
  m_clientViewportSize = clientViewportSize;
  m_hostScreenSize = hostScreenSize;
  m_scalingFactor = static_cast<float>(hostScreenSize.width) / static_cast<float>(width);
  m_screenX = 0;
  m_screenY = 0;
  return true;
}

RectangularAreaSize CoordinateConverterHost::SetLocalScreenSize() {
  const auto scope = kLog.Scope();
  const platform::Rect screen = platform::desktop::MainDisplay().bounds;
  return {.width = screen.width, .height = screen.height};
}

bool CoordinateConverterHost::IsOnViewport(int32_t x, int32_t y) const {
  return x >= 0 && x <= m_clientViewportSize.width && y >= 0 && y <= m_clientViewportSize.height;
}

void CoordinateConverterHost::ViewportToScreen(int32_t& x, int32_t& y) const {
  // The picture's far edges scale to the first column and row beyond the screen, which belong to whatever
  // display lies there; so does the foot of a picture less wide for its height than the screen.
  const auto convert = [this](int32_t coordinate, int32_t origin, int32_t length) {
    const double scaled = std::trunc(static_cast<float>(coordinate) * m_scalingFactor);
    return HALVORAN_COMMON::TruncateToInt32(origin + std::clamp(scaled, 0.0, std::max(length - 1.0, 0.0)));
  };
  x = convert(x, m_screenX, m_hostScreenSize.width);
  y = convert(y, m_screenY, m_hostScreenSize.height);
}

}  // namespace HALVORAN_REMOTECONTROL
