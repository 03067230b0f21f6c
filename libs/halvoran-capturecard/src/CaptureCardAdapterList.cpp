/*
 * Fans each operation out to the adapters through `ForEach`, which holds the lock shared, while
 * adding and clearing hold it alone. Two operations can therefore be inside the same adapter at
 * once. An adapter must not add to or clear the list from within a call, as that would wait for
 * the lock that the call itself holds.
 */
#include "libs/halvoran-capturecard/src/CaptureCardAdapterList.h"

#include <mutex>

#include "libs/halvoran-capturecard/src/Log.h"
#include "libs/halvoran-capturecard/src/PollScope.h"

namespace HALVORAN_CAPTURECARD {

StatusCode CaptureCardAdapterList::AddAdapter(std::unique_ptr<ICaptureCardAdapter> adapter) {
  const auto scope = kLog.Scope();
  if (!adapter) return StatusCode::FAILED;
  const std::scoped_lock lock(m_mutex);
  m_adapters.push_back(std::move(adapter));
  return StatusCode::SUCCESS;
}

StatusCode CaptureCardAdapterList::Destroy() {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_mutex);
  // The adapters are destroyed under the exclusive lock, when no operation is inside them.
  m_adapters.clear();
  return StatusCode::SUCCESS;
}

bool CaptureCardAdapterList::IsEmpty() const {
  const std::shared_lock lock(m_mutex);
  return m_adapters.empty();
}

StatusCode CaptureCardAdapterList::Start() {
  const auto scope = kLog.Scope();
  // The member function's status is dropped by the void signature of `ForEach`.
  return ForEach(&ICaptureCardAdapter::Start);
}

StatusCode CaptureCardAdapterList::Stop() {
  const auto scope = kLog.Scope();
  return ForEach(&ICaptureCardAdapter::Stop);
}

StatusCode CaptureCardAdapterList::GetDevices(std::vector<CaptureCardDeviceInfo>& devices) {
  const auto scope = PollScope();
  devices.clear();
  return ForEach([&](ICaptureCardAdapter& adapter) {
    // Each adapter fills a list of its own, so one that clears its argument cannot wipe out the
    // cards of those before it.
    std::vector<CaptureCardDeviceInfo> own;
    adapter.GetDevices(own);
    devices.insert(devices.end(), own.begin(), own.end());
  });
}

void CaptureCardAdapterList::SetHandler(ICaptureCardHandler* handler) {
  ForEach([&](ICaptureCardAdapter& adapter) { adapter.SetHandler(handler); });
}

StatusCode CaptureCardAdapterList::StartCapture(const std::string& cardId, const VideoCallback& onVideo,
                                                const AudioCallback& onAudio, bool withAudio) {
  const auto scope = kLog.Scope();
  // All adapters are asked, even after one has succeeded. Failed, success, failed gives success;
  // an empty list leaves it at failed.
  StatusCode status = StatusCode::FAILED;
  ForEach([&](ICaptureCardAdapter& adapter) {
    if (adapter.StartCapture(cardId, onVideo, onAudio, withAudio) == StatusCode::SUCCESS) {
      status = StatusCode::SUCCESS;
    }
  });
  return status;
}

StatusCode CaptureCardAdapterList::StopCapture() {
  const auto scope = kLog.Scope();
  return ForEach(&ICaptureCardAdapter::StopCapture);
}

StatusCode CaptureCardAdapterList::SetVideoProfile(unsigned width, unsigned height, unsigned fps) {
  const auto scope = kLog.Scope();
  return ForEach([&](ICaptureCardAdapter& adapter) { adapter.SetVideoProfile(width, height, fps); });
}

StatusCode CaptureCardAdapterList::SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample,
                                                   unsigned channels) {
  const auto scope = kLog.Scope();
  return ForEach(
      [&](ICaptureCardAdapter& adapter) { adapter.SetAudioProfile(sampleRate, bitsPerSample, channels); });
}

StatusCode CaptureCardAdapterList::ForEach(const std::function<void(ICaptureCardAdapter&)>& operation) {
  const std::shared_lock lock(m_mutex);
  for (const auto& adapter : m_adapters) operation(*adapter);
  // Success means only that the calls were made, and holds for an empty list too.
  return StatusCode::SUCCESS;
}

}  // namespace HALVORAN_CAPTURECARD
