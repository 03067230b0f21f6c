#include "addons/halvoran-vireo/src/share/CaptureCardShare.h"

#include "addons/halvoran-vireo/src/Events.h"
#include "addons/halvoran-vireo/src/Log.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_VIREO {

void CaptureCardShare::SetVideoProfile(uint32_t width, uint32_t height) {
  platform::main_queue::RequireMainThread();
  m_nLimitedWidth = width;
  m_nLimitedHeight = height;
}

void CaptureCardShare::SetVideoFps(uint32_t fps) {
  platform::main_queue::RequireMainThread();
  m_nLimitFps = fps;
}

void CaptureCardShare::GetShareAudioProfile(uint32_t& samplesPerSec, uint32_t& bitsPerSample,
                                            uint32_t& channels) {
  platform::main_queue::RequireMainThread();
  samplesPerSec = m_samplesPerSec;
  bitsPerSample = m_bitsPerSample;
  channels = m_channels;
}

CaptureCardShare::CaptureCardShare(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device,
                                   VireoEngineController& engine)
    : m_device(std::move(device)), m_engine(engine) {
  platform::main_queue::RequireMainThread();
}

CaptureCardShare::~CaptureCardShare() {
  platform::main_queue::RequireMainThread();
  if (m_published) m_engine.unpublishScreen();
  if (m_capturing) m_device->stopCardCapture();
  m_device->stopPlayoutCapture(m_device.get());
}

void CaptureCardShare::SetShareVideoProfile(const VideoProfileCallback& callback) const {
  platform::main_queue::RequireMainThread();
  if (callback) callback(m_nLimitedWidth, m_nLimitedHeight, m_nLimitFps);
}

void CaptureCardShare::SetShareAudioProfile(const AudioProfileCallback& callback) const {
  platform::main_queue::RequireMainThread();
  uint32_t samplesPerSec = 0;
  uint32_t bitsPerSample = 0;
  uint32_t channels = 0;
  GetShareAudioProfile(samplesPerSec, bitsPerSample, channels);
  if (callback) callback(samplesPerSec, bitsPerSample, channels);
}

void CaptureCardShare::StartPlayout(uint32_t samplesPerSec, uint32_t bitsPerSample, uint32_t channels) {
  platform::main_queue::RequireMainThread();
  if (!m_captureCardAudioRing.Init(samplesPerSec, bitsPerSample, channels)) {
    kLog.Error("AudioBuffer Init failed");
    return;
  }
  // A share with the computer's sound takes the device's sound callbacks in its turn; the registration lets
  // go of them only while they are ours.
  m_soundCallbacks = m_device->registerAudioFrameObserver({}, {}, [this](void* buffer, size_t frames) {
    return static_cast<int>(m_captureCardAudioRing.Read(buffer, frames));
  });
  bool permissionNeeded = false;
  const HALVORAN_AUDIO::AudioStreamFormat format{0, static_cast<int32_t>(samplesPerSec),
                                                 static_cast<int32_t>(channels)};
  if (!m_device->startPlayoutCapture(permissionNeeded, format, m_device.get())) {
    kLog.Error("SetShareAudioProfile: startPlayoutCapture failed");
  }
}

int CaptureCardShare::ShareStart(const std::string& cardId, bool enableAudio) {
  platform::main_queue::RequireMainThread();
  HALVORAN_DEVICE::CardAudioCallback onAudio;
  if (enableAudio) {
    onAudio = [this](const void* data, unsigned sampleRate, unsigned /*bitsPerSample*/, unsigned channels) {
      onCaptureCardAudioFrame(data, sampleRate, channels);
    };
  }

  m_capturing = m_device->startCardCapture(
      cardId, std::bind_front(&CaptureCardShare::onCaptureCardVideoFrame, this), onAudio);
  if (!m_capturing) return -1;

  const int result = m_engine.publishScreen(enableAudio);
  m_published = result == 0;
  return result;
}

int CaptureCardShare::ShareStart(const std::string& /*cardId*/, const std::function<int()>& /*onPublish*/) {
  platform::main_queue::RequireMainThread();
  return 0;
}

void CaptureCardShare::ShareStop(const std::function<void()>& /*onUnpublish*/) {
  platform::main_queue::RequireMainThread();
}

void CaptureCardShare::onCaptureCardVideoFrame(const void* data, int width, int height,
                                               uint64_t timestampMs) {
  if (data != nullptr) {
    m_engine.pushScreenFrame(DescribeCardFrame(data, width, height, timestampMs));
  } else if (timestampMs == 0 && !m_bCaptureCardSizeSent.exchange(true)) {
    Callback_shareCaptureCardSize().set_width(width).set_height(height).Emit();
  }
}

void CaptureCardShare::onCaptureCardAudioFrame(const void* data, uint32_t sampleRate, uint32_t channels) {
  m_engine.pushScreenAudioFrame({.samples = static_cast<int32_t>(sampleRate / 100),
                                 .channels = static_cast<int32_t>(channels),
                                 .sampleRate = static_cast<int32_t>(sampleRate),
                                 .buffer = data});
  m_captureCardAudioRing.Write(data);
}

}  // namespace HALVORAN_VIREO
