// The viewport is the host's screen as a picture in the client's window. A channel carries positions in it.
#pragma once

#include <cstdint>
#include <optional>

namespace HALVORAN_REMOTECONTROL {

/// Where the viewport's top-left corner lies in the client's window.
struct ClientViewportLocation {
  int32_t x = 0;
  int32_t y = 0;
};

struct RectangularAreaSize {
  int32_t width = 0;
  int32_t height = 0;
};

class CoordinateConverterClient {
 public:
  CoordinateConverterClient(ClientViewportLocation location, RectangularAreaSize size);

  /// Places the viewport anew.
  void Set(ClientViewportLocation location, RectangularAreaSize size);

  /// Converts in place, and answers whether the result is on the viewport, whose far edges belong to it.
  bool WindowToViewport(int32_t& x, int32_t& y) const;

 private:
  ClientViewportLocation m_viewportLocation;
  RectangularAreaSize m_viewportSize;
};

class CoordinateConverterHost {
 public:
  /// For the main display as it is now. Nothing when a side of the viewport is 0.
  static std::optional<CoordinateConverterHost> Create(RectangularAreaSize clientViewportSize);

  /// Scales to a screen of `hostScreenSize` at the origin instead. False, and nothing changes, when a side of
  /// the viewport is 0.
  bool Set(RectangularAreaSize clientViewportSize, RectangularAreaSize hostScreenSize);

  /// The size of the main display, each side cut to an integer.
  static RectangularAreaSize SetLocalScreenSize();

  /// Whether a position lies on the viewport, whose far edges belong to it, as the client sees it.
  bool IsOnViewport(int32_t x, int32_t y) const;

  /// Converts in place to a global position on the screen, at most its last column and row. Both axes scale
  /// as the widths do.
  void ViewportToScreen(int32_t& x, int32_t& y) const;

 private:
  CoordinateConverterHost() = default;

  RectangularAreaSize m_clientViewportSize;
  RectangularAreaSize m_hostScreenSize;

  float m_scalingFactor = 0;
  int32_t m_screenX = 0;
  int32_t m_screenY = 0;
};

}  // namespace HALVORAN_REMOTECONTROL
