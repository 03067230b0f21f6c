/*
 * Lists, chooses, records from and plays to sound devices by way of the audio library's device
 * manager. The public calls turn the library's records and results into the kit's own. `Record`
 * and `Play` are told whether their device is needed and may be called repeatedly, since they
 * remember what is running. Once started, the library calls back for each block, which goes to the
 * handlers given at construction.
 */
#include "platform/engine-kit/linux/AudioDevices.h"

#include <algorithm>
#include <array>

#include "platform/engine-kit/linux/Sound.h"

namespace platform::engine_kit {
namespace {

using namespace HALVORAN_AUDIO;
using Manager = IAudioDeviceManager;

constexpr AudioStreamFormat kFormat{.sampleRate = kSampleRate, .channels = kChannels};

int Translate(int result) {
  if (result == kAudioSuccess) return kVireoOk;
  return result == kAudioDeviceNotExist ? kVireoNoSuchDevice : kVireoFailed;
}

VireoDeviceCollection Enumerate(Manager& manager, int (Manager::*list)(AudioDevice*, int*)) {
  std::array<AudioDevice, kMaxDeviceNumber> records;
  // The call's result is not looked at; the zero stands if it fails without setting a count, and
  // the collection is then empty.
  int count = 0;
  (manager.*list)(records.data(), &count);
  // The count is of the devices found; no more than fit were written.
  const int written = std::min(count, kMaxDeviceNumber);
  VireoDeviceCollection devices;
  for (int i = 0; i < written; ++i) devices.push_back({records[i].name, records[i].id});
  return devices;
}

// Writes both outputs on success only, which keeps the interface's promise that a failure leaves
// them alone.
int ReadCurrent(Manager& manager, int (Manager::*get)(AudioDevice*), std::string& name,
                std::string& deviceId) {
  AudioDevice device;
  const int result = (manager.*get)(&device);
  if (result == kAudioSuccess) {
    name = device.name;
    deviceId = device.id;
  }
  return Translate(result);
}

int ReadVolume(Manager& manager, int (Manager::*get)(int*), uint32_t* volume) {
  if (!volume) return kVireoInvalidArgument;
  // Read into a local first, so that a failure does not touch the caller's value.
  int value = 0;
  const int result = (manager.*get)(&value);
  if (result == kAudioSuccess) *volume = static_cast<uint32_t>(value);
  return Translate(result);
}

}  // namespace

AudioDevices::AudioDevices(BlockHandler onRecorded, FillHandler fillSpeaker, std::function<void()> onChoice)
    : m_onRecorded(std::move(onRecorded)),
      m_fillSpeaker(std::move(fillSpeaker)),
      m_onChoice(std::move(onChoice)),
      m_manager(CreateAudioDeviceManager(nullptr, 0)) {}

VireoDeviceCollection AudioDevices::enumeratePlaybackDevices() {
  return Enumerate(*m_manager, &Manager::GetPlayoutDevices);
}

VireoDeviceCollection AudioDevices::enumerateRecordingDevices() {
  return Enumerate(*m_manager, &Manager::GetRecordingDevices);
}

int AudioDevices::getPlaybackDeviceInfo(std::string& name, std::string& deviceId) {
  return ReadCurrent(*m_manager, &Manager::GetCurrentPlayoutDevice, name, deviceId);
}

int AudioDevices::getRecordingDeviceInfo(std::string& name, std::string& deviceId) {
  return ReadCurrent(*m_manager, &Manager::GetCurrentRecordingDevice, name, deviceId);
}

int AudioDevices::setPlaybackDevice(const std::string& deviceId) {
  return Translate(m_manager->SetPlayoutDevice(deviceId.c_str(), false));
}

int AudioDevices::setRecordingDevice(const std::string& deviceId) {
  const int result = m_manager->SetRecordingDevice(deviceId.c_str(), false);
  // Runs after the manager has been given the choice, and even if it refused it, so a `Record`
  // that follows sees the current device. Playout needs no such step.
  m_onChoice();
  return Translate(result);
}

int AudioDevices::setPlaybackDeviceVolume(int volume) {
  return Translate(m_manager->SetPlayoutVolume(volume));
}

int AudioDevices::setRecordingDeviceVolume(int volume) {
  return Translate(m_manager->SetRecordingVolume(volume));
}

int AudioDevices::getPlaybackDeviceVolume(uint32_t* volume) {
  return ReadVolume(*m_manager, &Manager::GetPlayoutVolume, volume);
}

int AudioDevices::getRecordingDeviceVolume(uint32_t* volume) {
  return ReadVolume(*m_manager, &Manager::GetRecordingVolume, volume);
}

// Brings the recording in line with the current device. If "a" is being recorded and "b" has
// become current, the ids differ and "b" is started; the next call finds them equal and changes
// nothing.
int AudioDevices::Record(bool needed) {
  // Playout follows the current device by itself, but a recording would stay with a source that has gone.
  std::string name;
  std::string currentId;
  // Any failure to read the current device ends the recording, and "not needed" gives the same
  // result as "no device".
  if (!needed || getRecordingDeviceInfo(name, currentId) != kVireoOk) {
    m_manager->StopRecording(this);
    m_recordedId.clear();
    return kVireoNoSuchDevice;
  }
  if (currentId == m_recordedId) return kVireoOk;

  const int result = m_manager->StartRecording(currentId.c_str(), this, kFormat, this);
  // Forgetting the id after a failed start makes the next call try again.
  m_recordedId = result == kAudioSuccess ? currentId : "";
  return Translate(result);
}

// A flag is enough here, where `Record` keeps an id, because a change of device calls for no
// restart.
int AudioDevices::Play(bool needed) {
  if (!needed) {
    m_manager->StopPlayout(this);
    m_playing = false;
    return kVireoNoSuchDevice;
  }
  if (m_playing) return kVireoOk;

  const int result = m_manager->StartPlayout(this, kFormat, this);
  m_playing = result == kAudioSuccess;
  return Translate(result);
}

// `frames` counts per channel but the view counts single samples: 480 frames of stereo would be
// 960.
int AudioDevices::OnRecordingData(void* data, size_t frames) {
  m_onRecorded(AudioView({static_cast<const int16_t*>(data), frames * kChannels}));
  return static_cast<int>(frames);
}

int AudioDevices::GetPlayoutData(void* buffer, size_t frames) {
  // The return value claims every frame whatever the handler wrote, so the handler itself must
  // write silence where it has no sound.
  m_fillSpeaker({static_cast<int16_t*>(buffer), frames * kChannels});
  return static_cast<int>(frames);
}

}  // namespace platform::engine_kit
