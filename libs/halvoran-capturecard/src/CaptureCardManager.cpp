/*
 * Joins the two halves of the library under one interface. The poll half fills the lists of cards
 * from the adapters and is started and stopped under `m_pollMutex`; the capture half hands
 * profiles, handlers and starts to the same adapters under `m_captureMutex`. Frames take neither
 * lock: the callbacks given to the adapters look up the present observer in its slot, so observers
 * can change while a capture runs. `Init` comes before the other operations, because it supplies
 * the adapter and the handler.
 */
#include "libs/halvoran-capturecard/src/CaptureCardManager.h"

#include "libs/halvoran-capturecard/src/Log.h"
#include "libs/halvoran-capturecard/src/MagewellAdapter.h"

namespace HALVORAN_CAPTURECARD {

namespace {

/// The entry and exit lines of `StopCapture`, for a stop that another operation makes under its lock.
constexpr char kStopCaptureFunction[] =
    "virtual HALVORAN_CAPTURECARD::StatusCode HALVORAN_CAPTURECARD::CaptureCardManager::StopCapture()";

}  // namespace

StatusCode CaptureCardManager::Init(ICaptureCardHandler* handler) {
  const auto scope = kLog.Scope(
      "virtual HALVORAN_CAPTURECARD::StatusCode "
      "HALVORAN_CAPTURECARD::CaptureCardManager::Init(HALVORAN_CAPTURECARD::ICaptureCardHandler *)");
  const platform::MutexLock lock(m_captureMutex);
  // A repeated `Init` keeps the adapter, and with it the profiles and a running capture.
  // `m_capturingHandler` is left alone too, as that capture goes on through the handler it began
  // with.
  if (m_adapterList.IsEmpty()) m_adapterList.AddAdapter(std::make_unique<MagewellAdapter>());
  m_nextHandler = handler;
  m_adapterList.SetHandler(handler);
  return StatusCode::SUCCESS;
}

StatusCode CaptureCardManager::Uninit() {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  // No separate stop is needed here, since destroying an adapter ends its capture.
  m_nextHandler = m_capturingHandler = nullptr;
  return m_adapterList.Destroy();
}

StatusCode CaptureCardManager::Start(IHalvoranCaptureCardListener* listener) {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_pollMutex);
  m_adapterList.Start();
  return m_deviceCollection.Start([this](auto& cards) { m_adapterList.GetDevices(cards); }, listener);
}

StatusCode CaptureCardManager::Stop() {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_pollMutex);
  // The poll ends first, because an adapter must not be stopped while the poll's thread is asking
  // it for cards.
  m_deviceCollection.Stop();
  return m_adapterList.Stop();
}

// Answers from the lists of the latest poll, without asking the cards. The collection guards them
// with its own mutex, so a call does not wait for a capture to start or stop.
StatusCode CaptureCardManager::GetDevices(CaptureCardDevice* devices, unsigned& count) {
  const auto scope = kLog.Scope();
  return m_deviceCollection.GetDevices(devices, count);
}

StatusCode CaptureCardManager::GetSignalDevices(CaptureCardDevice* devices, unsigned& count) {
  const auto scope = kLog.Scope();
  return m_deviceCollection.GetSignalDevices(devices, count);
}

StatusCode CaptureCardManager::SetVideoCaptureProfile(unsigned width, unsigned height, unsigned fps) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  return m_adapterList.SetVideoProfile(width, height, fps);
}

StatusCode CaptureCardManager::SetAudioCaptureProfile(unsigned sampleRate, unsigned bitsPerSample,
                                                      unsigned channels) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  return m_adapterList.SetAudioProfile(sampleRate, bitsPerSample, channels);
}

StatusCode CaptureCardManager::StartCapture(const char* cardId, IVideoFrameObserver* video,
                                            IAudioFrameObserver* audio) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  // The observers go in before the start, as the first frame may arrive on a handler's thread
  // before `StartCapture` returns.
  IVideoFrameObserver* const previousVideo = m_videoFrameObserver.Exchange(video);
  IAudioFrameObserver* const previousAudio = m_audioFrameObserver.Exchange(audio);

  const StatusCode status = m_adapterList.StartCapture(
      cardId ? cardId : "",
      [this](auto... frame) { m_videoFrameObserver.Call(&IVideoFrameObserver::OnVideoFrame, frame...); },
      [this](auto... block) { m_audioFrameObserver.Call(&IAudioFrameObserver::OnAudioFrame, block...); },
      audio != nullptr);
  if (status != StatusCode::SUCCESS) {
    // A start can fail while an earlier capture still runs, for example when `Init` has since set
    // a null handler. That capture then goes on delivering to the observers it had.
    m_videoFrameObserver.Exchange(previousVideo);
    m_audioFrameObserver.Exchange(previousAudio);
  } else if (!m_capturingHandler) {
    // Set only by the start that begins a capture. If A captures, `Init` names B and a second
    // start succeeds, the capture is still A's, and `RemoveHandler(A)` must find it.
    m_capturingHandler = m_nextHandler;
  }
  return status;
}

StatusCode CaptureCardManager::StopCapture() {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  return stopCapture();
}

// Expects the lock to be held, so that the Remove operations check and stop in one step. The
// observers stay in their slots until they are replaced or removed.
StatusCode CaptureCardManager::stopCapture() {
  m_capturingHandler = nullptr;
  return m_adapterList.StopCapture();
}

void CaptureCardManager::RemoveHandler(ICaptureCardHandler* handler) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  // Without the null test, a null `handler` would match the null `m_capturingHandler` of an idle
  // manager and cause a stop.
  if (handler && handler == m_capturingHandler) {
    const auto stopScope = kLog.Scope(kStopCaptureFunction);
    stopCapture();
  }
  // Checked separately, as one handler may be capturing while another is next. Removing the
  // capturing one then leaves the next in place.
  if (handler == m_nextHandler) {
    m_nextHandler = nullptr;
    m_adapterList.SetHandler(nullptr);
  }
}

void CaptureCardManager::RemoveListener(IHalvoranCaptureCardListener* listener) {
  const auto scope = kLog.Scope();
  m_deviceCollection.RemoveListener(listener);
}

void CaptureCardManager::RemoveFrameObservers(IVideoFrameObserver* video, IAudioFrameObserver* audio) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  // Two statements rather than one `||`, which would skip the audio slot once the video observer
  // was found.
  const bool hadVideo = m_videoFrameObserver.Remove(video);
  const bool hadAudio = m_audioFrameObserver.Remove(audio);
  // An observer can still be in its slot after `StopCapture`, so finding one does not prove that a
  // capture runs.
  if (m_capturingHandler && (hadVideo || hadAudio)) {
    const auto stopScope = kLog.Scope(kStopCaptureFunction);
    stopCapture();
  }
}

}  // namespace HALVORAN_CAPTURECARD
