#pragma once

#include <memory>
#include <shared_mutex>

#include "libs/halvoran-capturecard/src/ICaptureCardAdapter.h"

namespace HALVORAN_CAPTURECARD {

/// Owns the adapters and passes each operation to all of them, in order. Only `StartCapture` looks at their
/// results.
class CaptureCardAdapterList {
 public:
  StatusCode AddAdapter(std::unique_ptr<ICaptureCardAdapter> adapter);
  /// Waits for a poll that is asking the adapters.
  StatusCode Destroy();
  bool IsEmpty() const;

  StatusCode Start();
  StatusCode Stop();
  StatusCode GetDevices(std::vector<CaptureCardDeviceInfo>& devices);

  void SetHandler(ICaptureCardHandler* handler);
  /// Succeeds if any adapter took the card for its own and started it.
  StatusCode StartCapture(const std::string& cardId, const VideoCallback& onVideo,
                          const AudioCallback& onAudio, bool withAudio);
  StatusCode StopCapture();
  StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps);
  StatusCode SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels);

 private:
  StatusCode ForEach(const std::function<void(ICaptureCardAdapter&)>& operation);

  /// Guards the list, not the adapters. Shared, so that a card that is slow to answer holds up no capture.
  mutable std::shared_mutex m_mutex;
  std::vector<std::unique_ptr<ICaptureCardAdapter>> m_adapters;
};

}  // namespace HALVORAN_CAPTURECARD
