#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace HALVORAN_WINDOWMANAGER {

enum class ErrorCode : int32_t {
  kSuccess = 0,
  kFailure = 1,   ///< The kiosk functions' only error: no such window, or it has no title.
  kNoHandle = 2,  ///< The Buffer is too short, or holds 0.
  kNoWindow = 3,
};

/// What the host hands out for one of its windows: the window's number. 0 is the null handle.
using WindowHandle = uint64_t;

/// The handle in a Buffer's first eight bytes; nothing when it has fewer.
inline std::optional<WindowHandle> ReadHandle(std::span<const char> buffer) {
  WindowHandle handle = 0;
  if (buffer.size() < sizeof(handle)) return std::nullopt;
  std::memcpy(&handle, buffer.data(), sizeof(handle));
  return handle;
}

/// Styles the host's own windows. JavaScript thread only.
class ILocalWindowModule {
 public:
  virtual ~ILocalWindowModule() = default;

  /// Makes the window cover its display, above other windows and without its buttons.
  virtual ErrorCode setWinKiosk(WindowHandle handle) = 0;

  /// Shows the window on every desktop and over other applications' full-screen windows.
  virtual ErrorCode setWinTopOnFullscreen(std::span<const char> buffer) = 0;

  /// Lowers it again. Its buttons stay hidden and it keeps its size.
  virtual ErrorCode cancelWinKiosk(WindowHandle handle) = 0;
  virtual ErrorCode cancelWinTopOnFullscreen(std::span<const char> buffer) = 0;

  /// Leaves the window as it is.
  virtual void SetWinTool(WindowHandle handle) = 0;

  /// Hides are counted: each needs a show.
  virtual void ShowCursor(bool show) = 0;

  /// Orders the window directly above its owner, once, and records the pair.
  virtual ErrorCode SetWindowOwner(WindowHandle handle, uint64_t ownerWindowNumber) = 0;
  virtual ErrorCode CancelWindowOwner(WindowHandle handle) = 0;

  /// Periodic work; there is none, since an ordering happens once per `SetWindowOwner`.
  virtual void Tick() = 0;
};

}  // namespace HALVORAN_WINDOWMANAGER
