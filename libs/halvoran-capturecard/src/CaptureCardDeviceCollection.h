#pragma once

#include <mutex>

#include "libs/halvoran-capturecard/src/ICaptureCardAdapter.h"
#include "libs/halvoran-common/src/ThreadTimer.h"
#include "platform/base/include/ObserverList.h"

namespace HALVORAN_CAPTURECARD {

/// Polls for the cards, keeps the lists of all cards and of those with a signal, and tells the listeners how
/// each changed. The lists outlast a `Stop`, so the next poll reports what happened in between.
class CaptureCardDeviceCollection {
 public:
  using DeviceSource = std::function<void(std::vector<CaptureCardDeviceInfo>&)>;

  static constexpr int kPollPeriodMs = 1200;

  explicit CaptureCardDeviceCollection(int pollPeriodMs = kPollPeriodMs) : m_pollPeriodMs(pollPeriodMs) {}

  /// One thread at a time starts and stops. A `Start` while polling only adds its listener.
  StatusCode Start(DeviceSource deviceSource, IHalvoranCaptureCardListener* listener);
  StatusCode Stop();

  void RemoveListener(IHalvoranCaptureCardListener* listener) { m_listeners.Remove(listener); }

  StatusCode GetDevices(CaptureCardDevice* devices, unsigned& count);
  StatusCode GetSignalDevices(CaptureCardDevice* devices, unsigned& count);

 private:
  using DeviceList = std::vector<CaptureCardDevice>;
  struct Reports;

  void TimerCheckChanged(const DeviceSource& deviceSource);
  void Check(DeviceList& stored, const DeviceList& current, const Reports& reports);
  StatusCode CopyOut(const DeviceList& stored, CaptureCardDevice* devices, unsigned& count);

  const int m_pollPeriodMs;

  std::mutex m_listMutex;  ///< Guards both lists. Never held while a listener is called.
  DeviceList m_signalDevices;
  DeviceList m_devices;

  bool m_isFirstPoll = true;  ///< The poll's thread only, as the next.
  std::vector<CaptureCardDeviceInfo> m_lastFound;
  platform::ObserverList<IHalvoranCaptureCardListener> m_listeners;
  int m_timerId = -1;
  HALVORAN_COMMON::ThreadTimer m_threadTimer;  ///< Last, so that its thread ends first.
};

}  // namespace HALVORAN_CAPTURECARD
