/*
 * Reads the sound server's sinks, sources and defaults into a DeviceSnapshot, and converts between
 * its volumes and percentages. ReadDevices sends three queries one after the other; their
 * callbacks run on the waiting thread, inside Await, and fill one Reading through the user data
 * pointer. MakeDevice turns each entry into a Device. A snapshot is complete or not returned at
 * all, so a failed query is not mistaken for missing devices.
 */
#include "platform/audio/linux/DeviceSnapshot.h"

#include <pulse/introspect.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/linux/PulseConnection.h"
#include "platform/base/include/FixedText.h"

namespace HALVORAN_AUDIO {
namespace {

constexpr uint64_t kFullVolume = 100;

// The server may leave texts out, and neither std::string nor std::string_view may be built from
// null.
const char* OrEmpty(const char* text) { return text ? text : ""; }

const char* Property(const pa_proplist* properties, const char* key) {
  return OrEmpty(pa_proplist_gets(properties, key));
}

// The order of the tests decides. An HDMI output has a bus as well, so its profile is looked at
// before the bus: "pci" with "hdmi-stereo" is a display, "pci" with "analog-stereo" is wired. The
// device class counts only when there is no bus.
TransportType TransportOf(const pa_proplist* properties) {
  const std::string_view bus = Property(properties, PA_PROP_DEVICE_BUS);
  const std::string_view profile = Property(properties, PA_PROP_DEVICE_PROFILE_NAME);
  const std::string_view deviceClass = Property(properties, PA_PROP_DEVICE_CLASS);
  if (bus == "bluetooth") return TransportType::kBluetooth;
  if (profile.find("hdmi") != profile.npos || profile.find("HDMI") != profile.npos) {
    return TransportType::kDisplay;
  }
  if (!bus.empty()) return TransportType::kWired;
  if (deviceClass == "abstract" || deviceClass == "filter") return TransportType::kVirtual;
  return TransportType::kUnspecified;
}

/// `Info` is pa_sink_info or pa_source_info.
template <typename Info>
Device MakeDevice(Direction direction, const char* id, const Info& info) {
  Device device{.direction = direction,
                .serverName = info.name,
                .serverIndex = info.index,
                .sampleSpec = info.sample_spec,
                .volumes = info.volume};
  AudioDevice& record = device.record;
  platform::CopyText(record.id, id);
  platform::CopyText(record.name, info.description ? info.description : id);
  platform::CopyText(record.serial, Property(info.proplist, PA_PROP_DEVICE_SERIAL));
  // The ids are hexadecimal text: "1a2b" becomes 6699. A missing property reads as 0.
  record.vendorId = std::strtoll(Property(info.proplist, PA_PROP_DEVICE_VENDOR_ID), nullptr, 16);
  record.productId = std::strtoll(Property(info.proplist, PA_PROP_DEVICE_PRODUCT_ID), nullptr, 16);
  // IsVirtualOutput looks at record.id, which therefore has to be filled in before this.
  record.transportType = device.IsVirtualOutput() ? TransportType::kVirtual : TransportOf(info.proplist);
  record.isBuiltin = record.transportType != TransportType::kDisplay &&
                     std::string_view(Property(info.proplist, PA_PROP_DEVICE_FORM_FACTOR)) == "internal";
  // The server does in software what the hardware cannot.
  record.volumeAbility = {AudioVolumeAbility::kPossible, AudioVolumeAbility::kPossible,
                          AudioVolumeAbility::kPossible};
  return device;
}

struct Reading {
  DeviceSnapshot snapshot;
  // An operation ends as done even when the server answers with an error, so Await cannot tell;
  // the callbacks note it here.
  bool failed = false;
};

void OnServerInfo(pa_context*, const pa_server_info* info, void* userData) {
  auto& reading = *static_cast<Reading*>(userData);
  reading.failed |= !info;
  if (!info) return;
  reading.snapshot.recording.defaultServerName = OrEmpty(info->default_source_name);
  reading.snapshot.playout.defaultServerName = OrEmpty(info->default_sink_name);
}

// Called once for each sink, and a last time without one, when `end` is positive after a full list
// and negative after an error.
void OnSink(pa_context*, const pa_sink_info* info, int end, void* userData) {
  auto& reading = *static_cast<Reading*>(userData);
  reading.failed |= end < 0;
  if (info) reading.snapshot.playout.devices.push_back(MakeDevice(Direction::kPlayout, info->name, *info));
}

void OnSource(pa_context*, const pa_source_info* info, int end, void* userData) {
  auto& reading = *static_cast<Reading*>(userData);
  reading.failed |= end < 0;
  if (!info) return;
  auto& devices = reading.snapshot.recording.devices;
  // A monitor, which records what a sink plays, is no microphone and is left out. Only the virtual
  // output's monitor is listed, under the id of the output itself, so that both directions know it
  // by one id.
  if (info->monitor_of_sink == PA_INVALID_INDEX) {
    devices.push_back(MakeDevice(Direction::kRecording, info->name, *info));
  } else if (std::string_view(OrEmpty(info->monitor_of_sink_name)) == kVirtualOutputDeviceId) {
    devices.push_back(MakeDevice(Direction::kRecording, kVirtualOutputDeviceId, *info));
  }
}

}  // namespace

int Device::Volume() const {
  // Amplification beyond the normal volume counts as 100.
  const uint64_t loudest = std::min<pa_volume_t>(pa_cvolume_max(&volumes), PA_VOLUME_NORM);
  // Rounds to the nearest, which makes VolumesAt and Volume agree. VolumesAt(33) cuts 21626.88
  // down to 21626; that is 32.998 percent, which reads as 33 here and would be 32 without the
  // added half.
  return static_cast<int>((loudest * kFullVolume + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

pa_cvolume Device::VolumesAt(int volume) const {
  pa_cvolume scaled = volumes;
  pa_cvolume_scale(&scaled,
                   static_cast<pa_volume_t>(static_cast<uint64_t>(volume) * PA_VOLUME_NORM / kFullVolume));
  return scaled;
}

// The pointer leads into `devices` and is valid only while that vector is unchanged.
const Device* DeviceList::Find(std::string_view id) const {
  const auto found = std::ranges::find(devices, id, &Device::Id);
  return found == devices.end() ? nullptr : &*found;
}

const Device* DeviceList::Default() const {
  // Compares server names, not ids, since the two differ for the virtual output's monitor.
  const auto found = std::ranges::find(devices, defaultServerName, &Device::serverName);
  return found == devices.end() ? nullptr : &*found;
}

std::optional<DeviceSnapshot> ReadDevices(PulseConnection& connection, const std::stop_token& stop,
                                          std::chrono::milliseconds timeout) {
  Reading reading;
  pa_context* context = connection.Context();
  // The first query that fails keeps the rest from being sent. Await cancels what it stops waiting
  // for, so no callback writes to `reading` after this function has returned.
  const bool answered =
      connection.Await(pa_context_get_sink_info_list(context, OnSink, &reading), stop, timeout) &&
      connection.Await(pa_context_get_source_info_list(context, OnSource, &reading), stop, timeout) &&
      connection.Await(pa_context_get_server_info(context, OnServerInfo, &reading), stop, timeout);
  if (!answered || reading.failed) return std::nullopt;
  return std::move(reading.snapshot);
}

std::vector<AudioDevice> RecordsOf(const std::vector<Device>& devices) {
  std::vector<AudioDevice> records(std::min<size_t>(devices.size(), kMaxDeviceNumber));
  for (size_t i = 0; i < records.size(); ++i) records[i] = devices[i].record;
  return records;
}

}  // namespace HALVORAN_AUDIO
