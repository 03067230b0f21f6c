/*
 * Polls a device source on a timer and tells the listeners which devices came and went since the
 * poll before. Each changed poll is turned into two lists, all devices and those with a signal,
 * and `Check` stores each one before it reports the differences. The getters copy the stored lists
 * without asking the source, so they give nothing until a first poll has run.
 */
#include "libs/halvoran-capturecard/src/CaptureCardDeviceCollection.h"

#include <utility>

#include "libs/halvoran-capturecard/src/Log.h"
#include "libs/halvoran-capturecard/src/PollScope.h"
#include "libs/halvoran-common/src/CalcDiff.h"
#include "platform/base/include/FixedText.h"

namespace HALVORAN_CAPTURECARD {
namespace {

using Listener = IHalvoranCaptureCardListener;

constexpr int kTickMs = 15;

// Compares the text up to its end; `==` on the arrays themselves would compare their addresses.
bool SameId(const CaptureCardDevice& a, const CaptureCardDevice& b) {
  return std::string_view(a.id) == std::string_view(b.id);
}

}  // namespace

/// How the changes of one list are told.
struct CaptureCardDeviceCollection::Reports {
  const char* subject;
  decltype(&Listener::OnDevicesAdded) onAdded;
  decltype(&Listener::OnDevicesRemoved) onRemoved;
};

StatusCode CaptureCardDeviceCollection::Start(DeviceSource deviceSource, Listener* listener) {
  const auto scope = kLog.Scope();
  if (listener) {
    // Removed first, so that a listener passed to two starts is not told everything twice.
    m_listeners.Remove(listener);
    m_listeners.Add(listener);
  }
  // -1 means that no timer runs. A start during polling only adds its listener, and its source is
  // ignored.
  if (m_timerId == -1) {
    m_threadTimer.startThread(kTickMs);
    m_timerId = m_threadTimer.startTimer(
        0, m_pollPeriodMs, [this, source = std::move(deviceSource)](void*) { TimerCheckChanged(source); });
  }
  return StatusCode::SUCCESS;
}

StatusCode CaptureCardDeviceCollection::Stop() {
  const auto scope = kLog.Scope();
  m_threadTimer.stopTimer(std::exchange(m_timerId, -1));
  m_threadTimer.stopThread();
  m_listeners.Clear();
  return StatusCode::SUCCESS;
}

StatusCode CaptureCardDeviceCollection::GetDevices(CaptureCardDevice* devices, unsigned& count) {
  const auto scope = kLog.Scope();
  return CopyOut(m_devices, devices, count);
}

StatusCode CaptureCardDeviceCollection::GetSignalDevices(CaptureCardDevice* devices, unsigned& count) {
  const auto scope = kLog.Scope();
  return CopyOut(m_signalDevices, devices, count);
}

void CaptureCardDeviceCollection::TimerCheckChanged(const DeviceSource& deviceSource) {
  std::vector<CaptureCardDeviceInfo> cards;
  {
    const QuietPoll quiet;
    deviceSource(cards);
  }
  // A poll that finds what the last one found changes nothing, and says nothing.
  const bool isFirstPoll = std::exchange(m_isFirstPoll, false);
  if (!isFirstPoll && cards == m_lastFound) return;
  m_lastFound = cards;
  const auto scope = kLog.Scope();

  DeviceList signalDevices;
  DeviceList devices;
  for (const CaptureCardDeviceInfo& card : cards) {
    CaptureCardDevice device{};
    // The `>=` leaves room for the closing zero: a field of 8 bytes takes 7 characters. A longer
    // card is left out rather than cut, since a cut id would no longer name it.
    if (card.id.size() >= sizeof device.id || card.name.size() >= sizeof device.name) {
      kLog.Warning("id:{},name:{}", card.id.size(), card.name.size());
      continue;
    }
    platform::CopyText(device.id, card.id);
    platform::CopyText(device.name, card.name);
    if (card.signalState == SignalState::kSignal) signalDevices.push_back(device);
    devices.push_back(device);
  }

  // The first poll fills the lists without a report. `Stop` does not set the flag again, so the
  // first poll after a restart reports what changed in between.
  if (isFirstPoll) {
    const std::scoped_lock lock(m_listMutex);
    m_signalDevices = std::move(signalDevices);
    m_devices = std::move(devices);
    return;
  }
  // The signal list goes first, so a card that arrives with a signal is told as a signal before it
  // is told as a device. During those first calls `GetDevices` still gives the old list.
  Check(m_signalDevices, signalDevices,
        {"Device Signal", &Listener::OnDevicesSignalAdded, &Listener::OnDevicesSignalRemoved});
  Check(m_devices, devices, {"Device", &Listener::OnDevicesAdded, &Listener::OnDevicesRemoved});
}

void CaptureCardDeviceCollection::Check(DeviceList& stored, const DeviceList& current,
                                        const Reports& reports) {
  std::unique_lock lock(m_listMutex);
  const DeviceList previous = std::exchange(stored, current);
  // Let go before the listeners are called, so that they may call the getters, which take this
  // lock and then see the new list.
  lock.unlock();

  const auto report = [&](const char* verb, const DeviceList& changed, auto operation) {
    if (changed.empty()) return;
    kLog.Info("CaptureCard {} {} {}", reports.subject, verb, changed.size());
    m_listeners.ForEach([&](Listener& listener) {
      (listener.*operation)(changed.data(), static_cast<int>(changed.size()), previous.data(),
                            static_cast<int>(previous.size()), current.data(),
                            static_cast<int>(current.size()));
    });
  };
  // With {A, B} before and {B, C} now, C is added and A removed. Only ids count, so a new name is
  // stored but not reported.
  report("Added", HALVORAN_COMMON::CalcDiff(current, previous, SameId), reports.onAdded);
  report("Removed", HALVORAN_COMMON::CalcDiff(previous, current, SameId), reports.onRemoved);
}

StatusCode CaptureCardDeviceCollection::CopyOut(const DeviceList& stored, CaptureCardDevice* devices,
                                                unsigned& count) {
  const std::scoped_lock lock(m_listMutex);

  if (stored.size() > kMaxDeviceNumber) kLog.Warning("GetDevices too many, {}", stored.size());
  // The caller's `count` is overwritten unread, so `devices` needs room for `kMaxDeviceNumber`
  // entries. Devices beyond that number are left out.
  count = std::min(static_cast<unsigned>(stored.size()), kMaxDeviceNumber);
  kLog.Info("GetDevicec count {}", count);
  std::copy_n(stored.begin(), count, devices);
  return StatusCode::SUCCESS;
}

}  // namespace HALVORAN_CAPTURECARD
