/*
 * Runs the capture of the computer's sound for a share and feeds it to the share's callback and to
 * a playback on the real speaker. `StartAudioCapturer` gives this object to the capturer as both
 * its handler and its sink, and the capturer then calls back to choose devices and to start the
 * recording. Recorded blocks go from the device object to `deliver`, arrive in
 * `OnAudioCapturerData`, and pass through `m_playback` to the device's playout callback.
 * `OpenForShare` has to come before a start, and a stop closes that door again. The mutex covers
 * opening, starting and stopping, while the sound callbacks share their state through atomics.
 */
#include "addons/halvoran-vireo/src/share/SystemAudio.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "addons/halvoran-vireo/src/Log.h"

namespace HALVORAN_VIREO {

using HALVORAN_AUDIOCAPTURER::AudioCapturer;

SystemAudio::SystemAudio(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device,
                         AudioFrameCallback onAudioFrame, MicrophoneQuery microphoneInUse)
    : m_device(std::move(device)),
      m_onAudioFrame(std::move(onAudioFrame)),
      m_microphoneInUse(std::move(microphoneInUse)) {
  // Takes the member, since `device` has been moved from and is null by now.
  m_playback.Init(m_device);
}

// The capturer was given plain pointers to this object, so it is stopped before the members it
// calls into are destroyed.
SystemAudio::~SystemAudio() { StopAudioCapturer(); }

void SystemAudio::OpenForShare() {
  const std::scoped_lock lock(m_mutex);
  m_open = true;
}

void SystemAudio::StartAudioCapturer() {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_mutex);
  // One `Start` is thus matched by one `Stop`, however often a share asks for sound.
  if (m_capturer != nullptr) return;
  if (!m_open) {
    kLog.Info("the share has ended already");
    return;
  }

  // A null answer leaves `m_open` true and `m_capturer` null, so a later call may try again.
  m_capturer = AudioCapturer::Create();
  if (m_capturer == nullptr) {
    kLog.Info("AudioCapturer::Create return null");
    return;
  }
  m_capturer->SetAudioCaptureHandler(this);
  m_capturer->Start(this);
}

void SystemAudio::StopAudioCapturer() {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_mutex);
  m_open = false;
  // The pointer is cleared as it is taken, so a second stop finds null and does not call `Stop`
  // again. `Stop` runs with the lock held, so the handler and sink methods below must not take
  // `m_mutex`; a thread that already holds it would lock itself out.
  if (m_capturer != nullptr) std::exchange(m_capturer, nullptr)->Stop();
}

void SystemAudio::SetAudioCaptureDevice(const char* uid) {
  const auto scope = kLog.Scope();
  m_captureDevice = uid;
  // Asked before the switch, because the engine follows the recording device and would afterwards
  // name the virtual device. If the switch fails, the microphone in use still differs from
  // `m_captureDevice`, and `StopAudioCapture` leaves it alone.
  m_replacedMicrophone = m_microphoneInUse();
  if (!m_device->setRecordingDevice(uid, /*setSystemDefaultDevice=*/false)) {
    kLog.Error("setRecordingDevice to {} fail", uid);
  }
}

void SystemAudio::SetAudioPlaybackDevice(const char* uid) {
  const auto scope = kLog.Scope();
  if (!m_device->setPlayoutDevice(uid, /*setSystemDefaultDevice=*/false)) {
    kLog.Error("setPlayoutDevice to {} fail", uid);
  }
}

// The format that counts is the one that the device reports when the recording starts.
void SystemAudio::SetAudioCaptureProfile(HALVORAN_AUDIOCAPTURER::SamplingRate /*rate*/,
                                         HALVORAN_AUDIOCAPTURER::BytesPerSample /*bytes*/,
                                         HALVORAN_AUDIOCAPTURER::Channels /*channels*/) {
  const auto scope = kLog.Scope();
}

void SystemAudio::StartAudioCapture(const DataCallback& deliver) {
  const auto scope = kLog.Scope();
  // Registered before the recording starts, so that the first block already finds its receivers.
  // The first callback stores the format, the second passes blocks on with it, and the third fills
  // the speaker's buffer from what `m_playback` holds.
  m_soundCallbacks = m_device->registerAudioFrameObserver(
      [this](int sampleRate, unsigned channels, unsigned) {
        m_sampleRate = static_cast<uint32_t>(sampleRate);
        m_channels = channels;
      },
      [this, deliver](const void* data, size_t frames) {
        // Samples are 16 bits wide, and `frames` counts one sample for each channel: 480 stereo
        // frames are 480 * 2 * 2 = 1920 bytes.
        deliver(data, m_sampleRate, static_cast<uint32_t>(frames), sizeof(int16_t), m_channels);
        return 0;
      },
      [this](void* buffer, size_t frames) {
        return static_cast<int>(m_playback.ReadPlaybackAudioData(buffer, frames));
      });

  bool permissionNeeded = false;
  if (!m_device->startRecordingCapture(permissionNeeded, m_device.get())) {
    kLog.Error("startRecordingCapture fail");
  }
}

void SystemAudio::StopAudioCapture() {
  const auto scope = kLog.Scope();
  m_device->stopRecordingCapture(m_device.get());

  // The user is to be heard again, through the microphone that the share replaced, or another one when that
  // has gone meanwhile. A microphone that was chosen meanwhile stays.
  if (m_microphoneInUse() != m_captureDevice) return;
  // With "headset" replaced and unplugged since, `setRecordingDevice` fails and the search below
  // takes over. An empty id, when no microphone was in use before, goes there directly.
  if (!m_replacedMicrophone.empty() &&
      m_device->setRecordingDevice(m_replacedMicrophone, /*setSystemDefaultDevice=*/false)) {
    return;
  }
  RecordAnotherMicrophone();
}

void SystemAudio::RecordAnotherMicrophone() {
  const auto scope = kLog.Scope();
  std::vector<HALVORAN_DEVICE::DeviceInfo> microphones;
  if (!m_device->getRecordingDevices(microphones)) return;
  // The first match in the device's own order wins. Leaving out virtual devices and the capture
  // device keeps the computer's sound from being chosen as the user's voice.
  const auto other = std::ranges::find_if(microphones, [&](const HALVORAN_DEVICE::DeviceInfo& microphone) {
    return !microphone.isVirtual && microphone.deviceID != m_captureDevice;
  });
  if (other == microphones.end()) return kLog.Warning("no microphone is left to be heard through");
  kLog.Info("{} has gone, {} takes its place", m_replacedMicrophone, other->deviceID);
  m_device->setRecordingDevice(other->deviceID, /*setSystemDefaultDevice=*/false);
}

void SystemAudio::OnAudioCapturerStart() { const auto scope = kLog.Scope(); }

void SystemAudio::OnAudioCapturerStop() {
  const auto scope = kLog.Scope();
  m_playback.StopPlayback();
  // The next capture may have another format, so its first block has to set up the playback anew.
  m_firstAudioData = true;
}

void SystemAudio::OnAudioCapturerData(const void* data, uint32_t sampleRate, uint32_t frames,
                                      uint32_t bytesPerSample, uint32_t channels) {
  // An empty callback is allowed; the sound is then still played on the speaker.
  if (m_onAudioFrame) {
    m_onAudioFrame(static_cast<const int8_t*>(data), frames, bytesPerSample, channels, sampleRate);
  }

  // `exchange` answers true for the first block after a capture begins and false from then on, so
  // the playback takes its format from that block. A failed start is not tried again before the
  // next capture.
  if (m_firstAudioData.exchange(false)) {
    m_playback.SetPlaybackAudioProfile(sampleRate, bytesPerSample, channels);
    if (!m_playback.StartPlayback()) kLog.Error("StartPlayback fail");
  }
  m_playback.WritePlaybackAudioData(data, frames);
}

}  // namespace HALVORAN_VIREO
