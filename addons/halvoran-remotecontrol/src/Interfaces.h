// The way of a viewer's input: into the client end of a channel, out of its host end, into an injector.
// The operations of a channel answer 0 for success.
#pragma once

#include "addons/halvoran-remotecontrol/src/InputEvents.h"

namespace HALVORAN_REMOTECONTROL {

class IInputInjector {
 public:
  virtual ~IInputInjector() = default;
  virtual void Init() = 0;

  /// Releases the keys and buttons that are still held. A host channel calls it when its input ends, and its
  /// owner again once the channel has stopped.
  virtual void UnInit() = 0;

  // Any thread, one at a time, between `Init` and `UnInit`.
  virtual void InjectKeyEvent(const KeyEvent& event) = 0;
  virtual void InjectMouseEvent(const MouseEvent& event) = 0;
  virtual void InjectTouchEvent(const TouchEvent& event) = 0;
};

class IMessageChannelClient {
 public:
  virtual ~IMessageChannelClient() = default;
  virtual int Init() = 0;
  virtual int UnInit() = 0;
  virtual int HandleKeyEvent(const KeyEvent& event) = 0;
  virtual int HandleMouseEvent(const MouseEvent& event) = 0;
  virtual int HandleTouchEvent(const TouchEvent& event) = 0;
};

class IMessageChannelHost {
 public:
  virtual ~IMessageChannelHost() = default;

  /// Delivers to `injector`, on a thread of the channel's own, until `UnInit` returns.
  virtual int Init(IInputInjector* injector) = 0;
  virtual int UnInit() = 0;
};

}  // namespace HALVORAN_REMOTECONTROL
