#pragma once

#include <functional>
#include <vector>

#include "platform/audio/include/AudioObservers.h"
#include "platform/audio/linux/DeviceSnapshot.h"

namespace HALVORAN_AUDIO {

/// One call of a device observer, with its arguments.
using Notification = std::function<void(IAudioDeviceObserver&)>;

/// What an observer is told when one direction's devices go from `previous` to `current`, in order: the
/// removed ones, the added ones, a new default, and a new volume of the current device. That is
/// `currentDevice` now (an entry of `current`, or null) and `previousDevice` before (an entry of `previous`,
/// or null), so a device that takes another's place with a volume of its own changes the volume too.
std::vector<Notification> DescribeChanges(Direction direction, const DeviceList& previous,
                                          const DeviceList& current, const Device* previousDevice,
                                          const Device* currentDevice);

}  // namespace HALVORAN_AUDIO
