/*
 * Serves device queries, volume, muting and streams for both directions, with the direction passed
 * as a parameter. Device calls take a snapshot from the server and resolve the current device
 * against the selection, mostly through Lookup. A render observer, when set, can refuse a device
 * change and takes over volume and mute. Streams are kept per direction and per caller's context,
 * and a new start replaces the old stream. The monitor starts on first need; when devices change,
 * it moves the streams that follow the current device, then notifies the device observer. Server
 * and observer calls stay outside m_mutex.
 */
#include "platform/audio/linux/AudioDeviceManager.h"

#include <algorithm>
#include <utility>

#include "platform/audio/linux/DeviceChanges.h"

namespace HALVORAN_AUDIO {
namespace {

// One block lasts 10 ms: 480 frames at 48000 Hz, 441 at 44100 Hz.
constexpr int kBlocksPerSecond = 100;
// Matches the int16_t samples that the stream handlers pass on.
constexpr unsigned kBitsPerSample = 16;
/// Enough to bridge a late wake-up on a busy machine, too little to be heard as a delay.
constexpr size_t kQueuedPlayoutBlocks = 6;

using Render = IAudioRenderObserver;
// Indexed by direction, recording first, so that one SetDevice, SetVolume or SetMute serves both
// directions through AskRender.
constexpr PerDirection<bool (Render::*)(const char*)> kOnSetDevice{&Render::OnSetRecordingDevice,
                                                                   &Render::OnSetPlayoutDevice};
constexpr PerDirection<bool (Render::*)(int)> kOnSetVolume{&Render::OnSetRecordingVolume,
                                                           &Render::OnSetPlayoutVolume};
constexpr PerDirection<bool (Render::*)(bool)> kOnMute{&Render::OnMuteRecordingDevice,
                                                       &Render::OnMutePlayoutDevice};

int ResultOf(bool succeeded) { return succeeded ? kAudioSuccess : kAudioFailed; }

// Both ends count: 0 and 100 pass, -1 and 101 do not.
bool IsVolume(int volume) { return volume >= 0 && volume <= 100; }

// A zero in `wanted` means the device's own value. With a wanted rate of 0 and a device at 48000
// Hz, blocks hold 48000 / 100 = 480 frames, and the six queued ones bridge 60 ms.
AudioQueueFormat BlockFormat(const AudioStreamFormat& wanted, const Device& device) {
  const int sampleRate =
      wanted.sampleRate != 0 ? wanted.sampleRate : static_cast<int>(device.sampleSpec.rate);
  return {.sampleRate = sampleRate,
          .channels = wanted.channels != 0 ? wanted.channels : device.sampleSpec.channels,
          .framesPerBuffer = static_cast<size_t>(std::max(sampleRate / kBlocksPerSecond, 0)),
          .bufferCount = kQueuedPlayoutBlocks};
}

}  // namespace

IAudioDeviceManager* CreateAudioDeviceManager(const char* /*logDir*/, int /*logVersion*/) {
  return new AudioDeviceManager;
}

void DestroyAudioDeviceManager(IAudioDeviceManager* manager) { delete manager; }

AudioDeviceManager::~AudioDeviceManager() {
  // Whatever may start a stream ends before that stream does: a recording's observer may start a playout.
  m_deviceObserver.Clear();
  StopAll(kRecording);
  StopAll(kPlayout);
  m_monitor.reset();
  m_streamObserver.Clear();
}

// Having no device is reported through the flags, not the result. A null flag skips its lookup,
// which is how InitRecording and InitPlayout ask about one direction only.
int AudioDeviceManager::Init(IAudioStreamObserver* observer, bool* recordingAvailable,
                             bool* playoutAvailable) {
  m_streamObserver.Replace(observer);
  if (recordingAvailable) *recordingAvailable = Lookup(kRecording).has_value();
  if (playoutAvailable) *playoutAvailable = Lookup(kPlayout).has_value();
  return kAudioSuccess;
}

// Resets the selections only; running streams are neither stopped nor moved, and observers stay
// bound.
int AudioDeviceManager::Uninit() {
  const platform::MutexLock lock(m_mutex);
  m_selections.recording.Select({});
  m_selections.playout.Select({});
  return kAudioSuccess;
}

// The monitor is started here at the latest, since without it no change would reach the observer.
int AudioDeviceManager::BindAudioDeviceObserver(IAudioDeviceObserver* observer) {
  if (!observer) return kAudioFailed;
  StartMonitor();
  m_deviceObserver.Replace(observer);
  return kAudioSuccess;
}

int AudioDeviceManager::SetExternalAudioRender(IAudioRenderObserver* observer) {
  m_renderObserver.Replace(observer);
  return kAudioSuccess;
}

void AudioDeviceManager::UnbindAudioRenderObserver(IAudioRenderObserver* observer) {
  m_renderObserver.Remove(observer);
}

template <typename Argument>
std::optional<bool> AudioDeviceManager::AskRender(bool (IAudioRenderObserver::*change)(Argument),
                                                  Argument argument) {
  std::optional<bool> answer;
  // The slot holds one observer at most, so no answer overwrites another. The result has three
  // states: nothing without an observer, otherwise its yes or no.
  m_renderObserver.ForEach([&](IAudioRenderObserver& render) { answer = (render.*change)(argument); });
  return answer;
}

void AudioDeviceManager::UnbindAudioStreamObserver(IAudioStreamObserver* observer) {
  m_streamObserver.Remove(observer);
}

void AudioDeviceManager::UnbindAudioDeviceObserver(IAudioDeviceObserver* observer) {
  m_deviceObserver.Remove(observer);
}

// Returns a copy, because the pointer found leads into a snapshot that ends with this call. An
// unanswered query and an absent device both give nothing.
std::optional<Device> AudioDeviceManager::Lookup(Direction direction, const char* id) {
  // Asked before locking, so that a slow server does not hold up threads that need m_mutex.
  const auto snapshot = m_server.Devices();
  if (!snapshot) return std::nullopt;
  const DeviceList& list = (*snapshot)[direction];
  const platform::MutexLock lock(m_mutex);
  const Device* device = id ? list.Find(id) : m_selections[direction].Current(list);
  return device ? std::optional(*device) : std::nullopt;
}

// `count` is only written, never read as a capacity: `devices` must have room for as many records
// as RecordsOf yields.
int AudioDeviceManager::GetDevices(Direction direction, AudioDevice* devices, int* count) {
  const auto snapshot = m_server.Devices();
  if (!devices || !count || !snapshot) return kAudioFailed;
  const std::vector<Device>& found = (*snapshot)[direction].devices;
  std::ranges::copy(RecordsOf(found), devices);
  // The whole number, so that a caller can tell that the list was cut.
  *count = static_cast<int>(found.size());
  return kAudioSuccess;
}

// The steps that can fail come first, so a refusal by the render observer or the server leaves the
// selection and the streams as they were.
int AudioDeviceManager::SetDevice(Direction direction, const char* id, bool asDefault) {
  if (!id) return kAudioFailed;
  const auto device = Lookup(direction, id);
  if (!device) return kAudioDeviceNotExist;
  // An empty answer is not equal to false, so without a render observer the change goes ahead.
  if (AskRender(kOnSetDevice[direction], id) == false) return kAudioFailed;
  if (asDefault && !m_server.SetDefault(*device)) return kAudioFailed;

  // Selecting and moving under one lock keeps OnDevicesChanged from moving the streams by the old
  // selection in between.
  const platform::MutexLock lock(m_mutex);
  m_selections[direction].Select(id);
  MoveStreamsTo(*device);
  return kAudioSuccess;
}

int AudioDeviceManager::GetCurrentDevice(Direction direction, AudioDevice* device) {
  if (!device) return kAudioFailed;
  const auto current = Lookup(direction);
  if (!current) return kAudioDeviceNotExist;
  *device = current->record;
  return kAudioSuccess;
}

// A missing device is an answer here, not an error: the call succeeds and the status tells.
int AudioDeviceManager::GetStatus(Direction direction, const char* id, int* status) {
  if (!id || !status) return kAudioFailed;
  *status = Lookup(direction, id) ? kAudioStatusNormal : kAudioStatusNotExist;
  return kAudioSuccess;
}

int AudioDeviceManager::GetVolumeAbility(Direction direction, const char* id, AudioVolumeAbility* ability) {
  if (!id || !ability) return kAudioFailed;
  const auto device = Lookup(direction, id);
  if (!device) return kAudioDeviceNotExist;
  *ability = device->record.volumeAbility;
  return kAudioSuccess;
}

int AudioDeviceManager::GetVolume(Direction direction, int* volume) {
  if (!volume) return kAudioFailed;
  const auto device = Lookup(direction);
  if (!device) return kAudioDeviceNotExist;
  *volume = device->Volume();
  return kAudioSuccess;
}

int AudioDeviceManager::SetVolume(Direction direction, int volume) {
  if (!IsVolume(volume)) return kAudioFailed;
  // The condition tests whether there was an answer, not what it was. A render observer that
  // answers false makes the call fail, and the server's volume stays untouched.
  if (const auto rendered = AskRender(kOnSetVolume[direction], volume)) return ResultOf(*rendered);
  const auto device = Lookup(direction);
  return device ? ResultOf(m_server.SetVolume(*device, volume)) : kAudioDeviceNotExist;
}

// Passes over both the render observer and Current, and asks the selection for its SystemDevice
// instead.
int AudioDeviceManager::SetSystemPlayoutVolume(int volume) {
  const auto snapshot = m_server.Devices();
  if (!IsVolume(volume) || !snapshot) return kAudioFailed;
  platform::MutexLock lock(m_mutex);
  const Device* device = m_selections.playout.SystemDevice(snapshot->playout);
  // `device` points into the local snapshot, not into guarded state, so it stays valid while the
  // server is called without the lock.
  lock.Unlock();
  return device ? ResultOf(m_server.SetVolume(*device, volume)) : kAudioDeviceNotExist;
}

// As in SetVolume, any answer from the render observer settles the matter, and the server is asked
// only without one.
int AudioDeviceManager::SetMute(Direction direction, bool mute) {
  if (const auto rendered = AskRender(kOnMute[direction], mute)) return ResultOf(*rendered);
  const auto device = Lookup(direction);
  return device ? ResultOf(m_server.SetMute(*device, mute)) : kAudioDeviceNotExist;
}

int AudioDeviceManager::RecordingAuthorizedStatus(AuthorizationStatus* status) {
  const auto authorization = m_server.Authorization();
  if (!status || !authorization) return kAudioFailed;
  *status = *authorization;
  return kAudioSuccess;
}

int AudioDeviceManager::RequestRecordingPermission(void (*onResult)(const AuthorizationStatus&)) {
  // There is nobody to ask: the server admits the user or it does not.
  const auto authorization = m_server.Authorization();
  if (!onResult || !authorization) return kAudioFailed;
  // Runs on the caller's thread before this call returns, and not at all when the call fails.
  onResult(*authorization);
  return kAudioSuccess;
}

// A server that gives no authorization status counts as a missing device; only an explicit denial
// is reported as a permission problem.
int AudioDeviceManager::MissingDeviceResult() {
  return m_server.Authorization() == AuthorizationStatus::kDenied ? kAudioPermissionDenied
                                                                  : kAudioDeviceNotExist;
}

int AudioDeviceManager::StartRecording(const char* deviceId, IAudioDataObserver* observer,
                                       const AudioStreamFormat& format, void* context) {
  if (!observer) return kAudioFailed;
  // Comes before the lookup, so a start that fails afterwards leaves this context without a
  // stream.
  Stop(kRecording, context);
  // Only a recording on the current device has to follow device changes; one with a device id of
  // its own stays there.
  if (!deviceId) StartMonitor();
  const auto device = Lookup(kRecording, deviceId);
  if (!device) return MissingDeviceResult();

  const AudioQueueFormat blocks = BlockFormat(format, *device);
  // The handler keeps the bare observer pointer, so the observer must live until the stream has
  // been stopped. `announced` belongs to this stream: the format is announced once, just before
  // its first block.
  const auto deliver = [this, observer, blocks, announced = false](std::span<int16_t> samples) mutable {
    if (!std::exchange(announced, true)) AnnounceFormat(blocks);
    observer->OnRecordingData(samples.data(), blocks.framesPerBuffer);
    return blocks.framesPerBuffer;
  };
  return Start(*device, deviceId == nullptr, blocks, deliver, context);
}

int AudioDeviceManager::StartPlayout(IAudioDataObserver* observer, const AudioStreamFormat& format,
                                     void* context) {
  if (!observer) return kAudioFailed;
  Stop(kPlayout, context);
  StartMonitor();
  const auto device = Lookup(kPlayout);
  if (!device) return MissingDeviceResult();

  const AudioQueueFormat blocks = BlockFormat(format, *device);
  const auto fill = [observer, frames = blocks.framesPerBuffer](std::span<int16_t> samples) {
    // The observer returns a frame count; a negative one becomes 0, as it would turn into a huge
    // size_t otherwise.
    return static_cast<size_t>(std::max(observer->GetPlayoutData(samples.data(), frames), 0));
  };
  return Start(*device, true, blocks, fill, context);
}

// Opens the stream without the lock and stores it only on success. The map entry for a new context
// is created empty by the swap.
int AudioDeviceManager::Start(const Device& device, bool onCurrentDevice, const AudioQueueFormat& format,
                              PulseStream::Handler handler, void* context) {
  Stream stream{PulseStream::Start(device.direction, device.serverName, format, std::move(handler), {}),
                onCurrentDevice};
  if (!stream.stream) return kAudioFailed;
  // Declared after `stream` and therefore destroyed before it, which puts the end of a displaced
  // stream after the unlocking.
  const platform::MutexLock lock(m_mutex);
  // A stream that another thread has started meanwhile ends with `stream`, outside the lock.
  std::swap(m_streams[device.direction][context], stream);
  return kAudioSuccess;
}

// Stopping a context that has no stream succeeds too, as nothing is extracted then.
int AudioDeviceManager::Stop(Direction direction, void* context) {
  // The stream ends, waiting for its handler, outside the lock.
  platform::MutexLock lock(m_mutex);
  const auto stopped = m_streams[direction].extract(context);
  // Needed explicitly: `stopped` is declared after `lock` and would otherwise be destroyed first,
  // waiting for a handler that may itself want m_mutex.
  lock.Unlock();
  return kAudioSuccess;
}

void AudioDeviceManager::StopAll(Direction direction) {
  platform::MutexLock lock(m_mutex);
  // Leaves an empty map behind, so the streams taken out end together after the unlocking.
  const auto stopped = std::exchange(m_streams[direction], {});
  lock.Unlock();
}

void AudioDeviceManager::MoveStreamsTo(const Device& device) {
  for (const auto& [context, entry] : m_streams[device.direction]) {
    // Recordings started on a device of their own are left where they are.
    if (entry.onCurrentDevice) entry.stream->MoveTo(device.serverName);
  }
}

void AudioDeviceManager::AnnounceFormat(const AudioQueueFormat& format) {
  m_streamObserver.ForEach([&](IAudioStreamObserver& observer) {
    observer.OnInitAudioData(format.sampleRate, static_cast<unsigned>(format.channels), kBitsPerSample);
  });
}

// Several threads may get here at once; call_once lets one create the monitor while the others
// wait.
void AudioDeviceManager::StartMonitor() {
  std::call_once(m_monitorStarted, [this] {
    m_monitor.emplace([this](const DeviceSnapshot& previous, const DeviceSnapshot& current) {
      OnDevicesChanged(previous, current);
    });
  });
}

void AudioDeviceManager::OnDevicesChanged(const DeviceSnapshot& previous, const DeviceSnapshot& current) {
  for (const Direction direction : {kRecording, kPlayout}) {
    platform::MutexLock lock(m_mutex);
    // The selection of either list is the one in force now: a device that was selected meanwhile is not a
    // change of the current device.
    const Device* before = m_selections[direction].Current(previous[direction]);
    // Both pointers lead into the snapshots passed in, so they outlast the lock. If the current
    // device was A and is now B, the streams move to B before an observer hears of it.
    const Device* device = m_selections[direction].Current(current[direction]);
    if (device) MoveStreamsTo(*device);
    // Observers are called without the lock, so they may call back into the manager.
    lock.Unlock();

    for (const Notification& notify :
         DescribeChanges(direction, previous[direction], current[direction], before, device)) {
      m_deviceObserver.ForEach(notify);
    }
  }
}

}  // namespace HALVORAN_AUDIO
