#include "platform/engine-kit/linux/Engine.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/include/OutsideText.h"

namespace platform::engine_kit {
namespace {

using Delegate = VireoEngineDelegate;

constexpr VireoVideoSolution kDefaultProfile{.width = 1280, .height = 720, .frameRate = 30};

// What a source may have waiting for the engine's thread before it loses more.
constexpr int kMaxWaitingPictures = 4;
constexpr int kMaxWaitingBlocks = 100;

/// The format from which all of `profiles` can be made.
CameraFormat FormatFor(const std::vector<VireoVideoSolution>& profiles) {
  const auto& largest =
      std::ranges::max(profiles, {}, [](const VireoVideoSolution& p) { return p.width * p.height; });
  const auto& fastest = std::ranges::max(profiles, {}, &VireoVideoSolution::frameRate);
  return {{static_cast<int>(largest.width), static_cast<int>(largest.height)},
          static_cast<int>(fastest.frameRate)};
}

}  // namespace

Engine::Engine(std::string appId, VireoEngineDelegate* delegate, std::filesystem::path folder)
    : m_appId(std::move(appId)),
      m_folder(std::move(folder)),
      m_profiles{kDefaultProfile},
      m_callbacks(m_loop, delegate),
      m_devices(*this) {}

Engine::~Engine() { Shutdown(); }

void Engine::Shutdown() {
  leaveChannel({});
  m_loop.Stop();
  m_meeting.reset();  // in case another thread joined in between
  m_devices.Stop();
}

int Engine::joinChannelByKey(const std::string& /*key*/, const std::string& channelName,
                             const std::string& /*info*/, const std::string& uid,
                             const std::string& /*traceId*/) {
  const Hello self{.appId = m_appId, .channel = channelName, .uid = uid};
  // The others would refuse a uid that is not plain text.
  if (!IsValid(self) || !IsPlainText(uid)) return kVireoInvalidArgument;

  return Change([&]() -> int {
    if (m_meeting) return kVireoWrongState;
    m_meeting.emplace(m_loop, m_callbacks, m_mixer, m_reception, m_folder, self);
    const std::optional<int> result = m_meeting->Connect([this](int late) {
      OnEntered(late, false);
      Apply();
    });
    return result ? OnEntered(*result, false) : kVireoOk;
  });
}

int Engine::OnEntered(int result, bool again) {
  const Hello& self = m_meeting->Self();
  if (result == kVireoOk) {
    m_callbacks.Tell(again ? &Delegate::didRejoinChannel : &Delegate::didJoinChannel, self.channel, self.uid,
                     Elapsed());
  } else if (again) {
    m_callbacks.Tell(&Delegate::connectionDidLost);
  } else {
    m_meeting.reset();
    m_callbacks.Tell(&Delegate::didOccurError, result);
  }
  return result;
}

int Engine::leaveChannel(const std::function<void(const VireoStats&)>& completion) {
  return Change([&] {
    m_screenOn = false;
    if (!m_meeting) return kVireoOk;
    m_loop.DropDeferred();  // there are some only when a callback asks for the leave
    if (completion) m_loop.Defer([completion, stats = m_meeting->ReportStats()] { completion(stats); });
    m_meeting.reset();
    return kVireoOk;
  });
}

int Engine::disconnect() {
  return Change([&] {
    if (!m_meeting || !m_meeting->IsConnected()) return kVireoWrongState;
    m_meeting->Disconnect();
    m_callbacks.Tell(&Delegate::connectionDidInterrupted);
    return kVireoOk;
  });
}

int Engine::connect() {
  return Change([&]() -> int {
    if (!m_meeting || m_meeting->IsConnected()) return kVireoWrongState;
    const std::optional<int> result = m_meeting->Connect([this](int late) {
      OnEntered(late, true);
      Apply();
    });
    return result ? OnEntered(*result, true) : kVireoOk;
  });
}

int Engine::setClientRole(VireoClientRole role, const std::string& /*key*/) {
  const bool known = role == VireoClientRole::kBroadcaster || role == VireoClientRole::kAudience;
  return known ? Set(m_role, role) : kVireoInvalidArgument;
}

int Engine::forceSetVideoProfiles(const std::vector<VireoVideoSolution>& profiles) {
  if (!AreValidProfiles(profiles)) return kVireoInvalidArgument;
  return Set(m_profiles, profiles.empty() ? std::vector{kDefaultProfile} : profiles);
}

int Engine::subscribeStream(const std::string& streamId, const VireoSubscribeConfig& config) {
  return Change([&] {
    if (m_meeting && m_meeting->Subscribe(streamId, config)) return kVireoOk;
    m_callbacks.Tell(&Delegate::didStreamSubscribed, VireoSubscribeState::kStreamNotFound, streamId, config);
    return kVireoInvalidArgument;
  });
}

int Engine::muteAllRemoteVideoStreams(bool mute) {
  return Change([&] {
    m_reception.video.MuteAll(mute);
    return kVireoOk;
  });
}

int Engine::muteAllRemoteAudioStreams(bool mute) {
  return Change([&] {
    m_reception.audio.MuteAll(mute);
    return kVireoOk;
  });
}

int Engine::muteRemoteVideoStream(const std::string& uid, bool mute) {
  return Change([&] {
    m_reception.video.Mute(uid, mute);
    return kVireoOk;
  });
}

int Engine::muteRemoteAudioStream(const std::string& uid, bool mute) {
  return Change([&] {
    m_reception.audio.Mute(uid, mute);
    return kVireoOk;
  });
}

int Engine::publishScreen(bool withAudio) {
  return Change([&] {
    if (m_role == VireoClientRole::kAudience) return kVireoWrongState;
    m_screenHasAudio = withAudio;
    m_screenOn = true;
    return kVireoOk;
  });
}

int Engine::pushScreenFrame(const VireoScreenFrameData& frame) {
  return m_screenOn ? PushVideo(StreamKind::kScreen, frame) : kVireoWrongState;
}

int Engine::pushScreenAudioFrame(const VireoScreenAudioFrameData& frame) {
  return m_screenOn ? PushAudio(StreamKind::kScreen, frame) : kVireoWrongState;
}

int Engine::pushExternalVideoFrame(const VireoVideoFrameData& frame) {
  return m_externalVideo ? PushVideo(StreamKind::kCamera, frame) : kVireoWrongState;
}

int Engine::setExternalAudioSource(bool enable, int sampleRate, uint32_t recordChannels,
                                   uint32_t playoutChannels) {
  if (enable &&
      !(IsSupportedFormat(sampleRate, recordChannels) && IsSupportedFormat(sampleRate, playoutChannels))) {
    return kVireoInvalidArgument;
  }
  return Change([&] {
    m_externalRecordChannels = enable ? static_cast<int32_t>(recordChannels) : 0;
    m_externalPlayoutChannels = enable ? static_cast<int32_t>(playoutChannels) : 0;
    return kVireoOk;
  });
}

int Engine::pushExternalAudioFrame(const int8_t* data, int samples) {
  const int32_t channels = m_externalRecordChannels;
  if (channels == 0) return kVireoWrongState;
  return PushAudio(StreamKind::kCamera,
                   {.samples = samples, .channels = channels, .sampleRate = kSampleRate, .buffer = data});
}

int Engine::pullExternalAudioFrame(int8_t* data, int samples) {
  const int32_t channels = m_externalPlayoutChannels;
  if (channels == 0) return kVireoWrongState;
  if (!data || samples <= 0 || samples > kSampleRate) return kVireoInvalidArgument;

  std::vector<int16_t> mix(static_cast<size_t>(samples) * kChannels);
  FillSpeaker(mix);
  if (channels == 1) mix = ToMono(mix);
  std::memcpy(data, mix.data(), std::span(mix).size_bytes());
  return kVireoOk;
}

int Engine::Change(const std::function<int()>& change) {
  int result = kVireoWrongState;
  m_loop.Invoke([&] {
    result = change();
    Apply();
  });
  return result;
}

void Engine::Apply() {
  m_reception.video.enabled = m_flags.videoEnabled;
  m_reception.audio.enabled = m_flags.audioEnabled;
  m_devices.SetNeeds(Needs());

  for (const StreamKind kind : kStreamKinds) {
    if (IsOn(kind)) continue;
    m_inlets[kind].reported = false;
    m_inlets[kind].pool.Trim();
  }
  if (!PublishesMicrophone()) m_soundReported = false;

  if (m_meeting) {
    m_meeting->Outgoing().Publish(WantedPresence());
    m_meeting->UpdateDemands();
  }
}

bool Engine::IsInChannel() const { return m_meeting && m_meeting->HasEntered(); }

bool Engine::IsBroadcasting() const { return IsInChannel() && m_role == VireoClientRole::kBroadcaster; }

bool Engine::PublishesCamera() const {
  return IsBroadcasting() && m_flags.videoEnabled && m_flags.localVideoEnabled;
}

bool Engine::PublishesMicrophone() const {
  return IsBroadcasting() && m_flags.audioEnabled && m_flags.localAudioEnabled;
}

/// Whether anybody has a use for that source's pictures.
bool Engine::IsOn(StreamKind kind) const {
  if (kind == StreamKind::kScreen) return m_screenOn && IsBroadcasting();
  return PublishesCamera() || (m_previewing && m_flags.videoEnabled && m_flags.localVideoEnabled);
}

DeviceNeeds Engine::Needs() const {
  const bool ownSound = m_externalRecordChannels == 0;
  DeviceNeeds needs{.microphone = ownSound && PublishesMicrophone(),
                    .speaker = ownSound && IsInChannel() && m_flags.audioEnabled};
  if (IsOn(StreamKind::kCamera) && !m_externalVideo) needs.camera = FormatFor(m_profiles);
  return needs;
}

Presence Engine::WantedPresence() {
  Presence presence{m_flags, {}};
  if (IsOn(StreamKind::kScreen)) {
    presence.streams.screen = {.hasVideo = true, .hasAudio = m_screenHasAudio};
  }
  if (!PublishesCamera() && !PublishesMicrophone()) return presence;

  // While devices start or stop, the stream stays as it is, so that a camera and a microphone
  // that start together are announced together.
  if (m_deviceState.needs != Needs()) {
    presence.streams.camera = m_meeting->Outgoing().Present().streams.camera;
    return presence;
  }
  const bool video = PublishesCamera() && (m_externalVideo || m_deviceState.camera);
  const bool audio = PublishesMicrophone() && (m_externalRecordChannels != 0 || m_deviceState.microphone);
  if (video || audio) {
    presence.streams.camera = {.hasVideo = video, .hasAudio = audio, .profiles = m_profiles};
  }
  return presence;
}

int Engine::PushVideo(StreamKind kind, const VireoVideoFrameData& frame) {
  if (!IsValid(frame)) return kVireoInvalidArgument;
  Inlet& inlet = m_inlets[kind];
  if (inlet.waiting >= kMaxWaitingPictures) return kVireoOk;
  // The buffers are only ever read once they are handed on, so one that shows the same is handed on again.
  std::optional<Picture> picture;
  {
    const platform::MutexLock lock(inlet.mutex);
    if (frame.isUnchanged && inlet.last && inlet.last->width == frame.width &&
        inlet.last->height == frame.height && inlet.last->rotation == frame.rotation) {
      picture = inlet.last;
    }
  }
  if (!picture) picture = Picture::Copy(frame, inlet.pool);
  if (!picture) return kVireoFailed;
  picture->timestampMs = frame.timestampMs;
  {
    const platform::MutexLock lock(inlet.mutex);
    inlet.last = picture;
  }

  ++inlet.waiting;
  const bool queued = m_loop.Post([this, kind, picture = std::move(*picture)] {
    --m_inlets[kind].waiting;
    OnLocalVideo(kind, picture);
  });
  return queued ? kVireoOk : kVireoWrongState;
}

int Engine::PushAudio(StreamKind kind, const VireoAudioFrameData& frame) {
  if (!IsValid(frame)) return kVireoInvalidArgument;
  if (m_soundWaiting >= kMaxWaitingBlocks) return kVireoOk;

  ++m_soundWaiting;
  const bool queued = m_loop.Post([this, kind, samples = ToStereo(frame)] {
    --m_soundWaiting;
    OnLocalAudio(kind, samples);
  });
  return queued ? kVireoOk : kVireoWrongState;
}

void Engine::OnLocalVideo(StreamKind kind, const Picture& picture) {
  if (!IsOn(kind)) return;
  const bool isScreen = kind == StreamKind::kScreen;
  if (!std::exchange(m_inlets[kind].reported, true)) {
    m_callbacks.Tell(
        isScreen ? &Delegate::firstLocalScreenFrameWithSize : &Delegate::firstLocalVideoFrameWithSize,
        picture.Dimensions(), Elapsed());
  }

  const bool published = m_meeting && m_meeting->Outgoing().Present().streams[kind];
  if (published && (isScreen || !m_flags.videoMuted)) {
    m_meeting->Outgoing().SendVideo(kind, picture);
  }
  if ((published && m_showPublished[kind]) || (!isScreen && m_previewing)) {
    m_callbacks.Show(kind, picture, "");
  }
}

void Engine::OnLocalAudio(StreamKind kind, std::span<const int16_t> samples) {
  if (kind == StreamKind::kCamera) {
    if (!PublishesMicrophone()) return;
    if (!std::exchange(m_soundReported, true)) {
      m_callbacks.Tell(&Delegate::firstLocalAudioFrame, Elapsed());
    }
    if (m_flags.audioMuted) return;
  }
  if (m_meeting) m_meeting->Outgoing().SendAudio(kind, samples);
}

void Engine::OnCameraFrame(const VireoVideoFrameData& frame) {
  if (!m_externalVideo) PushVideo(StreamKind::kCamera, frame);
}

void Engine::OnMicrophoneBlock(const VireoAudioFrameData& block) {
  if (m_externalRecordChannels == 0) PushAudio(StreamKind::kCamera, block);
}

void Engine::FillSpeaker(std::span<int16_t> samples) {
  m_mixer.Mix(samples);
  m_callbacks.audioObserver.ForEach(
      [&](VireoAudioFrameObserver& observer) { observer.OnMixPlaybackAudioFrame(AudioView(samples)); });
}

void Engine::OnDevicesChanged(const DeviceState& state) {
  m_loop.Post([this, state] {
    const DeviceState before = std::exchange(m_deviceState, state);
    if (state.microphone != before.microphone) {
      m_callbacks.Tell(state.microphone ? &AudioDeviceObserver::OnAudioDeviceRecordStart
                                        : &AudioDeviceObserver::OnAudioDeviceRecordStop);
    }
    if (state.speaker != before.speaker) {
      m_callbacks.Tell(state.speaker ? &AudioDeviceObserver::OnAudioDevicePalyoutStart
                                     : &AudioDeviceObserver::OnAudioDevicePlayoutStop);
    }
    Apply();
  });
}

void Engine::OnDeviceFailed(VireoWarning warning) {
  m_loop.Post([this, warning] { m_callbacks.Tell(&Delegate::didOccurWarning, warning); });
}

}  // namespace platform::engine_kit
