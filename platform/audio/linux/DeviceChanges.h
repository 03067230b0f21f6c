#pragma once

#include <functional>
#include <vector>

#include "platform/audio/include/AudioObservers.h"
#include "platform/audio/linux/DeviceSnapshot.h"

namespace HALVORAN_AUDIO {

/// One call of a device observer, with its arguments.
using Notification = std::function<void(IAudioDeviceObserver&)>;

/// What an observer is told when one direction's devices go from `previous` to `current`, in order: the
/// removed ones, the added ones, a new default, and a new volume of `currentDevice` (an entry of `current`,
/// or null).
std::vector<Notification> DescribeChanges(Direction direction, const DeviceList& previous,
                                          const DeviceList& current, const Device* currentDevice);

}  // namespace HALVORAN_AUDIO
