// The factory pair of halvoran-eventbus.dll. EventBus.def exports it.
#pragma once

namespace HALVORAN_EVENTBUS {

class IHalvoranEventBus {
 public:
  virtual ~IHalvoranEventBus() = default;
};

extern "C" {

/// Always null: this library makes no event bus.
IHalvoranEventBus* CreateHalvoranEventBus();

/// Deletes `bus`, which may be null. Its class must come from a compiler with GCC's table layout.
void DestroyHalvoranEventBus(IHalvoranEventBus* bus);
}

}  // namespace HALVORAN_EVENTBUS
