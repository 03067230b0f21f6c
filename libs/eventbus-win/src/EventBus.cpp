/*
 * Makes no bus, and deletes a given one through its virtual destructor.
 */
#include "libs/eventbus-win/src/EventBus.h"

namespace HALVORAN_EVENTBUS {

IHalvoranEventBus* CreateHalvoranEventBus() { return nullptr; }

void DestroyHalvoranEventBus(IHalvoranEventBus* bus) { delete bus; }

}  // namespace HALVORAN_EVENTBUS
