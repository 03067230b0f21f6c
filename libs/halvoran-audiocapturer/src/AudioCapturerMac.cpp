/*
 * Captures the system's sound by making a virtual device the default output and letting the
 * handler record from it. `Start` stores the user's output and begins at once if the device is
 * ready; otherwise it loads the device and waits in `kLoading` until `OnPlayoutDeviceAdded` queues
 * `runDeferredStart` on the main thread. `m_mutex` is held for every change of state. The sink
 * sits behind a second mutex in `m_link`, which callbacks share so that they can outlast the
 * capturer.
 */
#include "libs/halvoran-audiocapturer/src/AudioCapturerMac.h"

#include <algorithm>
#include <span>

#include "libs/halvoran-audiocapturer/src/HALPluginUtil.h"
#include "libs/halvoran-audiocapturer/src/Log.h"
#include "libs/halvoran-common/src/DispatchQueue.h"

namespace HALVORAN_AUDIOCAPTURER {
namespace {

using HALVORAN_AUDIO::AudioDevice;

constexpr char kAudioPluginName[] = "HalvoranAudioDevice.driver";

bool isUsable(const IAudioCaptureHandler* handler) {
  if (!handler) kLog.Error("audioCaptureHandler is null");
  return handler != nullptr;
}

}  // namespace

// Gives the output back first. Clearing the sink then waits for a block that is being delivered,
// so none reaches it afterwards, and clearing `capturer` turns a deferred start that is still
// queued into a no-op.
AudioCapturerMac::~AudioCapturerMac() {
  Abandon();
  setSink(nullptr);
  m_link->capturer = nullptr;
}

void AudioCapturerMac::Init(const char* logDir, int logType) {
  AudioCapturer::Init(logDir, logType);
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_mutex);
  m_defaultOutput.init(logDir, logType, *this);
}

void AudioCapturerMac::SetAudioCaptureHandler(IAudioCaptureHandler* handler) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_mutex);
  // A null handler is logged and leaves the earlier one in place.
  if (isUsable(handler)) m_handler = handler;
}

void AudioCapturerMac::SetProfile(SamplingRate rate, BytesPerSample bytes, Channels channels) {
  const auto scope = kLog.Scope();
  kLog.Info("set audio capturer profile, SamplingRate:{}, BytesPerSample:{}, Channels:{}",
            static_cast<unsigned>(rate), static_cast<unsigned>(bytes), static_cast<unsigned>(channels));
  const platform::MutexLock lock(m_mutex);
  // Kept even when there is no handler yet, because `startAudioCapture` passes the profile on
  // again.
  m_sampleRate = rate;
  m_bytesPerSample = bytes;
  m_channels = channels;
  if (isUsable(m_handler)) m_handler->SetAudioCaptureProfile(rate, bytes, channels);
}

bool AudioCapturerMac::Start(AudioCapturerSink* sink) {
  const auto scope = kLog.Scope();
  platform::MutexLock lock(m_mutex);
  // Covers `kLoading` as well as `kCapturing`. The sink of such a second call is not taken over.
  if (m_state != AudioCapturerState::kStopped) {
    kLog.Warning("started or starting");
    return true;
  }
  if (!isUsable(m_handler) || !m_defaultOutput.isInitialized()) return false;

  // Set before the capture begins, since blocks may arrive at once and a deferred start looks the
  // sink up later.
  setSink(sink);
  if (!sink) kLog.Warning("audioCapturerSink is null");
  m_defaultOutput.store();
  // True here means only that loading has begun; the sink's start notice then comes from
  // `runDeferredStart`.
  if (!m_defaultOutput.isVirtualDeviceReady()) return loadVirtualDeviceAndDeferStart();
  if (!startAudioCapture()) return false;
  // Released before the notice, so that the sink can call the capturer from it without waiting for
  // a lock its own thread holds.
  lock.Unlock();
  if (AudioCapturerSink* const started = this->sink()) started->OnAudioCapturerStart();
  return true;
}

void AudioCapturerMac::Stop() {
  const auto scope = kLog.Scope();
  {
    const platform::MutexLock lock(m_mutex);
    if (m_state == AudioCapturerState::kStopped) {
      kLog.Warning("no start");
      return;
    }
    // In `kLoading` the output has not been switched and the handler has not been started, so the
    // change of state is enough: the deferred start finds `kStopped` and returns.
    if (m_state == AudioCapturerState::kCapturing) {
      m_handler->StopAudioCapture();
      m_defaultOutput.restore();
    }
    setState(AudioCapturerState::kStopped);
  }
  if (AudioCapturerSink* const stopped = sink()) stopped->OnAudioCapturerStop();
}

void AudioCapturerMac::Abandon() {
  const platform::MutexLock lock(m_mutex);
  // Only the output is given back. The handler is not called and the state stays as it is.
  if (m_state == AudioCapturerState::kCapturing) m_defaultOutput.restore();
}

void AudioCapturerMac::OnAudioDefaultOutputDeviceChange(const AudioDevice& previous,
                                                        const AudioDevice& current) {
  const auto scope = kLog.Scope();
  m_defaultOutput.noteChange(previous.id, current.id);
}

void AudioCapturerMac::OnPlayoutDeviceAdded(const AudioDevice* added, int addedCount, const AudioDevice*, int,
                                            const AudioDevice*, int) {
  const auto scope = kLog.Scope();
  const auto isVirtual = [](const AudioDevice& device) {
    return std::string_view(device.id) == kVirtualDeviceUid;
  };
  // Read without `m_mutex`, as a first filter; `runDeferredStart` checks the state again under the
  // lock.
  if (m_state != AudioCapturerState::kLoading ||
      std::ranges::none_of(std::span(added, addedCount), isVirtual)) {
    return;
  }
  // The task holds the shared link and not `this`, because the capturer may be gone by the time it
  // runs.
  HALVORAN_COMMON::GCD::DispatchTaskToMainThread(
      [link = m_link] {
        if (link->capturer) link->capturer->runDeferredStart();
      },
      false);
}

void AudioCapturerMac::runDeferredStart() {
  kLog.Info("defer start task called");
  {
    const platform::MutexLock lock(m_mutex);
    // A `Stop` may have come in between, or an earlier task may have started the capture already.
    if (m_state != AudioCapturerState::kLoading) return;
    // Leaves `kLoading` first, so that a failure below ends in `kStopped` and a later `Start` can
    // try again.
    setState(AudioCapturerState::kStopped);
    if (!startAudioCapture()) return kLog.Error("startAudioCapture fail");
  }
  if (AudioCapturerSink* const started = sink()) started->OnAudioCapturerStart();
}

// The caller holds `m_mutex`. On failure the state is left alone; on success it becomes
// `kCapturing`.
bool AudioCapturerMac::startAudioCapture() {
  const auto scope = kLog.Scope();
  // A start that could not reach the server stored nothing, and an output that is not known cannot be given
  // back. By the time the virtual device has arrived the server answers again.
  if (!m_defaultOutput.isStored()) m_defaultOutput.store();
  if (!m_defaultOutput.isStored() || !m_defaultOutput.switchToVirtualDevice()) return false;

  // With no known playback device the handler is not given an empty name.
  if (const std::string uid = m_defaultOutput.playbackUid(); !uid.empty()) {
    m_handler->SetAudioPlaybackDevice(uid.c_str());
  }
  m_handler->SetAudioCaptureDevice(kVirtualDeviceUid);
  m_handler->SetAudioCaptureProfile(m_sampleRate, m_bytesPerSample, m_channels);
  // The link's mutex is held during the delivery, which is what lets `setSink` wait for it. The
  // sink must not call the capturer from there, as `Start` and `Stop` take the same mutex.
  m_handler->StartAudioCapture([link = m_link](const auto&... block) {
    const std::scoped_lock lock(link->mutex);
    if (link->sink) link->sink->OnAudioCapturerData(block...);
  });
  setState(AudioCapturerState::kCapturing);
  return true;
}

bool AudioCapturerMac::loadVirtualDeviceAndDeferStart() {
  const auto scope = kLog.Scope();
  // Set before the load, so that a device that appears while it is still going on is not
  // overlooked.
  setState(AudioCapturerState::kLoading);
  const bool loaded = HALPluginUtil::IsPluginInstalled(kAudioPluginName)
                          ? HALPluginUtil::LoadPlugin(kAudioPluginName)
                          : HALPluginUtil::InstallAndLoadPlugin(kAudioPluginName);
  // Without this a failed load would stay in `kLoading`, and every later `Start` would answer true
  // and do nothing.
  if (!loaded) setState(AudioCapturerState::kStopped);
  return loaded;
}

void AudioCapturerMac::setSink(AudioCapturerSink* sink) {
  const std::scoped_lock lock(m_link->mutex);
  m_link->sink = sink;
}

AudioCapturerSink* AudioCapturerMac::sink() {
  const std::scoped_lock lock(m_link->mutex);
  return m_link->sink;
}

void AudioCapturerMac::setState(AudioCapturerState state) {
  // The exchange sets the new state and yields the old one in a single step, so the log shows the
  // pair that really changed.
  const AudioCapturerState previous = m_state.exchange(state);
  if (previous != state) {
    kLog.Info("capture state changed, {}->{}", static_cast<int>(previous), static_cast<int>(state));
  }
}

}  // namespace HALVORAN_AUDIOCAPTURER
