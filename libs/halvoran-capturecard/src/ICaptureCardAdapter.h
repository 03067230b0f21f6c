#pragma once

#include <functional>
#include <string>
#include <vector>

#include "libs/halvoran-capturecard/src/IHalvoranCaptureCardManager.h"

namespace HALVORAN_CAPTURECARD {

enum class SignalState : int32_t { kNoSignal = 1, kSignal = 2 };

struct CaptureCardDeviceInfo {
  std::string id;
  std::string name;
  std::string serial;
  SignalState signalState = SignalState::kNoSignal;

  bool operator==(const CaptureCardDeviceInfo&) const = default;
};

using VideoCallback =
    std::function<void(const void* data, int width, int height, unsigned long long timestamp)>;
using AudioCallback =
    std::function<void(const void* data, unsigned sampleRate, unsigned bitsPerSample, unsigned channels)>;

/// Finds and captures the cards of one maker. The two halves are independent, and run on different threads.
class ICaptureCardAdapter {
 public:
  virtual ~ICaptureCardAdapter() = default;

  /// A further `Start` may come while the poll's thread is asking for the cards; `Stop` may not.
  virtual StatusCode Start() = 0;
  virtual StatusCode GetDevices(std::vector<CaptureCardDeviceInfo>& devices) = 0;
  virtual bool HasDeviceSignal(const std::string& cardId) = 0;
  virtual StatusCode Stop() = 0;

  /// One thread at a time calls the rest. The handler serves the captures that start from now on.
  virtual void SetHandler(ICaptureCardHandler* handler) = 0;
  virtual StatusCode StartCapture(const std::string& cardId, const VideoCallback& onVideo,
                                  const AudioCallback& onAudio, bool withAudio) = 0;
  virtual StatusCode StopCapture() = 0;
  virtual StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps) = 0;
  virtual StatusCode SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels) = 0;
};

}  // namespace HALVORAN_CAPTURECARD
