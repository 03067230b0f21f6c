#pragma once

#include <memory>

#include "addons/halvoran-remotecontrol/src/CoordinateConverter.h"
#include "addons/halvoran-remotecontrol/src/ErrorCode.h"
#include "addons/halvoran-remotecontrol/src/Interfaces.h"

namespace HALVORAN_REMOTECONTROL {

/// The shared machine's side: injects what a channel delivers, scaled to the main display.
/// JavaScript thread only.
class Host {
 public:
  /// This one stops when the process exits, since a key that it holds would otherwise stay down.
  static Host& GetInstance();

  explicit Host(bool loopBack = true) : m_loopBack(loopBack) {}

  // These neither start nor stop anything, and answer 0.
  static int Init();
  static int UnInit();

  /// Stays stopped when a side of the viewport is 0 or the channel cannot be opened.
  ErrorCode StartHost(RectangularAreaSize clientViewportSize);
  ErrorCode StopHost();

 private:
  std::unique_ptr<IMessageChannelHost> MakeChannel() const;
  void Stop();

  // Both null while stopped.
  std::unique_ptr<IInputInjector> m_injector;
  std::unique_ptr<IMessageChannelHost> m_channel;
  const bool m_loopBack;
};

}  // namespace HALVORAN_REMOTECONTROL
