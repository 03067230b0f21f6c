/*
 * Turns the step from one device list to the next into a queue of observer calls that are made
 * later. DescribeChanges compares the lists by identity and appends to one vector, whose order is
 * the order in which an observer should hear of things. No observer is called here: each entry is
 * a callable that owns copies of its arguments, so it can run after both lists are gone, and for
 * several observers in turn.
 */
#include "platform/audio/linux/DeviceChanges.h"

#include <utility>

#include "platform/base/include/ListDiff.h"

namespace HALVORAN_AUDIO {
namespace {

using Observer = IAudioDeviceObserver;
using ListOperation = decltype(&Observer::OnPlayoutDeviceAdded);

// Filled by position, recording first, as PerDirection declares its fields; swapped entries would
// report microphones through the speaker callbacks.
constexpr PerDirection<ListOperation> kOnAdded{&Observer::OnRecordingDeviceAdded,
                                               &Observer::OnPlayoutDeviceAdded};
constexpr PerDirection<ListOperation> kOnRemoved{&Observer::OnRecordingDeviceRemoved,
                                                 &Observer::OnPlayoutDeviceRemoved};
constexpr PerDirection<decltype(&Observer::OnAudioDefaultInputDeviceChange)> kOnDefaultChange{
    &Observer::OnAudioDefaultInputDeviceChange, &Observer::OnAudioDefaultOutputDeviceChange};

/// Tells a device from a successor of the same name.
auto Identity(const Device& device) { return std::pair(device.Id(), device.serverIndex); }

// Adds one call for the whole list, then one status call for each changed device.
void DescribeList(std::vector<Notification>& notifications, ListOperation operation, AudioDeviceStatus status,
                  const std::vector<Device>& changed, const std::vector<Device>& previous,
                  const std::vector<Device>& current) {
  if (changed.empty()) return;
  // The counts come from the captured records, which RecordsOf caps, and not from the device
  // vectors. The pointers an observer gets last only as long as the notification.
  notifications.emplace_back([operation, changed = RecordsOf(changed), previous = RecordsOf(previous),
                              current = RecordsOf(current)](Observer& observer) {
    (observer.*operation)(changed.data(), static_cast<int>(changed.size()), previous.data(),
                          static_cast<int>(previous.size()), current.data(),
                          static_cast<int>(current.size()));
  });
  for (const Device& device : changed) {
    // Id() is a view into the device, so the text is copied for the later call.
    notifications.emplace_back([id = std::string(device.Id()), status](Observer& observer) {
      observer.OnAudioDeviceStatusChanged(id.c_str(), status);
    });
  }
}

// Without a default the record is empty, so gaining or losing one shows up as a change of id.
AudioDevice DefaultRecord(const DeviceList& list) {
  const Device* device = list.Default();
  return device ? device->record : AudioDevice{};
}

auto VolumeOperation(Direction direction, bool louder) {
  if (direction == Direction::kPlayout) return &Observer::OnPlayoutVolumeChanged;
  return louder ? &Observer::OnRecordVolumeIncrease : &Observer::OnRecordVolumeDecrease;
}

}  // namespace

std::vector<Notification> DescribeChanges(Direction direction, const DeviceList& previous,
                                          const DeviceList& current, const Device* previousDevice,
                                          const Device* currentDevice) {
  // A device that left and came back is both removed and added. With A#1, B#2 before and A#1, B#5
  // now, B#2 is removed and B#5 added.
  const auto [added, removed] = platform::DiffLists(previous.devices, current.devices, Identity);
  // What the previous list has beyond the removed devices, here A#1. It is the state between the
  // two reports: A, B to A, then A to A, B.
  const std::vector<Device> kept = platform::DiffLists(previous.devices, removed, Identity).removed;

  std::vector<Notification> notifications;
  DescribeList(notifications, kOnRemoved[direction], kAudioStatusNotExist, removed, previous.devices, kept);
  DescribeList(notifications, kOnAdded[direction], kAudioStatusNormal, added, kept, current.devices);

  const AudioDevice oldDefault = DefaultRecord(previous);
  const AudioDevice newDefault = DefaultRecord(current);
  // The view makes this a comparison of text. A new default device with the old id is no change of
  // default.
  if (std::string_view(oldDefault.id) != newDefault.id) {
    notifications.emplace_back(
        [=](Observer& observer) { (observer.*kOnDefaultChange[direction])(oldDefault, newDefault); });
  }

  if (previousDevice && currentDevice && previousDevice->Volume() != currentDevice->Volume()) {
    const int volume = currentDevice->Volume();
    // Equal volumes are ruled out above, so not louder means quieter: a recording volume going
    // from 55 to 40 calls OnRecordVolumeDecrease(40).
    const auto operation = VolumeOperation(direction, volume > previousDevice->Volume());
    notifications.emplace_back([=](Observer& observer) { (observer.*operation)(volume); });
  }
  return notifications;
}

}  // namespace HALVORAN_AUDIO
