// The channel that carries nothing, for a client or a host whose loop-back is off.
#pragma once

#include "addons/halvoran-remotecontrol/src/Interfaces.h"

namespace HALVORAN_REMOTECONTROL {

class TamberClient final : public IMessageChannelClient {
 public:
  int Init() override { return 0; }
  int UnInit() override { return 0; }
  int HandleKeyEvent(const KeyEvent& /*event*/) override { return 0; }
  int HandleMouseEvent(const MouseEvent& /*event*/) override { return 0; }
  int HandleTouchEvent(const TouchEvent& /*event*/) override { return 0; }
};

class TamberHost final : public IMessageChannelHost {
 public:
  int Init(IInputInjector* /*injector*/) override { return 0; }
  int UnInit() override { return 0; }
};

}  // namespace HALVORAN_REMOTECONTROL
