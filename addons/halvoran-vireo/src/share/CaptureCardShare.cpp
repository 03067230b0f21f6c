#include "addons/halvoran-vireo/src/share/CaptureCardShare.h"

#include "addons/halvoran-vireo/node/Events.h"
#include "addons/halvoran-vireo/src/Log.h"

namespace HALVORAN_VIREO {
namespace {

constexpr int32_t kSamplesPerSec = 48000;
constexpr int32_t kBitsPerSample = 16;
constexpr int32_t kChannels = 2;

}  // namespace

void CaptureCardShare::SetVideoProfile(uint32_t width, uint32_t height) {
  m_nLimitedWidth = width;
  m_nLimitedHeight = height;
}

void CaptureCardShare::SetVideoFps(uint32_t fps) { m_nLimitFps = fps; }

CaptureCardShare::CaptureCardShare(std::shared_ptr<HALVORAN_DEVICE::HalvoranDevice> device,
                                   VireoEngineController& engine)
    : m_device(std::move(device)), m_engine(engine) {}

CaptureCardShare::~CaptureCardShare() {
  if (m_published) m_engine.unpublishScreen();
  if (m_capturing) m_device->stopCardCapture();
  m_device->stopPlayoutCapture(m_device.get());
  m_device->setAudioFrameObserver({}, {}, {});
}

int CaptureCardShare::ShareStart(const std::string& cardId, bool enableAudio) {
  m_device->setCaptureVideoProfile(m_nLimitedWidth, m_nLimitedHeight, m_nLimitFps);

  HALVORAN_DEVICE::CardAudioCallback onAudio;
  if (enableAudio) {
    m_device->setCaptureAudioProfile(kSamplesPerSec, kBitsPerSample, kChannels);
    startPlayout();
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

void CaptureCardShare::startPlayout() {
  if (!m_captureCardAudioRing.Init(kSamplesPerSec, kBitsPerSample, kChannels)) {
    kLog.Error("AudioBuffer Init failed");
    return;
  }
  // The device has one set of sound callbacks, which a share with system audio takes for itself as well.
  m_device->setAudioFrameObserver({}, {}, [this](void* buffer, size_t frames) {
    return static_cast<int>(m_captureCardAudioRing.Read(buffer, frames));
  });
  bool permissionNeeded = false;
  if (!m_device->startPlayoutCapture(permissionNeeded, {0, kSamplesPerSec, kChannels}, m_device.get())) {
    kLog.Error("SetShareAudioProfile: startPlayoutCapture failed");
  }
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
