#pragma once

#include <mutex>
#include <utility>

#include "libs/halvoran-capturecard/src/CaptureCardAdapterList.h"
#include "libs/halvoran-capturecard/src/CaptureCardDeviceCollection.h"
#include "platform/base/include/Mutex.h"

namespace HALVORAN_CAPTURECARD {

/// The poll and the capture each have a lock of their own, so a listener may start and stop captures.
class CaptureCardManager final : public IHalvoranCaptureCardManager {
 public:
  explicit CaptureCardManager(int pollPeriodMs = CaptureCardDeviceCollection::kPollPeriodMs)
      : m_deviceCollection(pollPeriodMs) {}

  StatusCode Init(ICaptureCardHandler* handler) override;
  StatusCode Uninit() override;
  StatusCode Start(IHalvoranCaptureCardListener* listener) override;
  StatusCode Stop() override;
  StatusCode GetDevices(CaptureCardDevice* devices, unsigned& count) override;
  StatusCode GetSignalDevices(CaptureCardDevice* devices, unsigned& count) override;
  StatusCode SetVideoCaptureProfile(unsigned width, unsigned height, unsigned fps) override;
  StatusCode SetAudioCaptureProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels) override;
  StatusCode StartCapture(const char* cardId, IVideoFrameObserver* video,
                          IAudioFrameObserver* audio) override;
  StatusCode StopCapture() override;
  void RemoveHandler(ICaptureCardHandler* handler) override;
  void RemoveListener(IHalvoranCaptureCardListener* listener) override;
  void RemoveFrameObservers(IVideoFrameObserver* video, IAudioFrameObserver* audio) override;

 private:
  StatusCode stopCapture() REQUIRES(m_captureMutex);

  /// An observer or null. Replacing it waits for a frame that it is being given.
  template <typename Observer>
  class Slot {
   public:
    Observer* Exchange(Observer* observer) {
      const std::scoped_lock lock(m_mutex);
      return std::exchange(m_observer, observer);
    }

    /// Empties the slot if `observer` is in it, and says so.
    bool Remove(Observer* observer) {
      const std::scoped_lock lock(m_mutex);
      return observer && m_observer == observer && std::exchange(m_observer, nullptr);
    }

    void Call(auto operation, auto... frame) {
      const std::scoped_lock lock(m_mutex);
      if (m_observer) (m_observer->*operation)(frame...);
    }

   private:
    std::mutex m_mutex;
    Observer* m_observer = nullptr;
  };

  Slot<IVideoFrameObserver> m_videoFrameObserver;
  Slot<IAudioFrameObserver> m_audioFrameObserver;

  platform::Mutex m_captureMutex;  ///< Guards the two handlers and the adapters' captures.
  ICaptureCardHandler* m_nextHandler GUARDED_BY(m_captureMutex) = nullptr;
  ICaptureCardHandler* m_capturingHandler GUARDED_BY(m_captureMutex) = nullptr;
  CaptureCardAdapterList m_adapterList;

  std::mutex m_pollMutex;                          ///< Serialises `Start` and `Stop`.
  CaptureCardDeviceCollection m_deviceCollection;  ///< Last, so that the poll ends before the adapters.
};

}  // namespace HALVORAN_CAPTURECARD
