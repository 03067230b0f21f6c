#pragma once

#include "addons/halvoran-remotecontrol/src/FakeMessage.h"
#include "addons/halvoran-remotecontrol/src/Interfaces.h"

namespace HALVORAN_REMOTECONTROL {

/// Writes a client's records to the capture file. They are buffered, and all there after `UnInit` or the
/// process's exit. JavaScript thread only.
class FakeMessageClientWriter final : public IMessageChannelClient, private FakeMessage {
 public:
  explicit FakeMessageClientWriter(std::string path) : FakeMessage(std::move(path)) {}

  /// Replaces whatever has the file's name, a link too. The file holds keystrokes, so only the user may read
  /// it.
  int Init() override;
  int UnInit() override { return Close(); }

  int HandleKeyEvent(const KeyEvent& event) override;
  int HandleMouseEvent(const MouseEvent& event) override;
  int HandleTouchEvent(const TouchEvent& /*event*/) override { return 0; }
};

}  // namespace HALVORAN_REMOTECONTROL
