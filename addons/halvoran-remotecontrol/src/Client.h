#pragma once

#include <memory>
#include <optional>

#include "addons/halvoran-remotecontrol/src/CoordinateConverter.h"
#include "addons/halvoran-remotecontrol/src/ErrorCode.h"
#include "addons/halvoran-remotecontrol/src/Interfaces.h"

namespace HALVORAN_REMOTECONTROL {

/// The viewer's side: sends its keys, and what its mouse does on the viewport, into a channel.
/// JavaScript thread only.
class Client {
 public:
  static Client& GetInstance();

  explicit Client(bool loopBack = true) : m_loopBack(loopBack) {}

  // These neither start nor stop anything, and answer 0.
  static int Init();
  static int UnInit();

  /// Stays stopped when the channel cannot be opened.
  ErrorCode StartClient(ClientViewportLocation location, RectangularAreaSize size);
  ErrorCode StopClient();

  // The channel's answer; 0 for a record that is dropped.
  int HandleKeyEvent(const KeyEvent& event);
  int HandleMouseEvent(MouseEvent event);

 private:
  std::unique_ptr<IMessageChannelClient> MakeChannel() const;

  std::unique_ptr<IMessageChannelClient> m_channel;      ///< Null while stopped.
  std::optional<CoordinateConverterClient> m_converter;  ///< Of the latest start.
  const bool m_loopBack;
};

}  // namespace HALVORAN_REMOTECONTROL
