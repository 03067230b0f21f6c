#include "libs/halvoran-device/src/DeviceObservers.h"

#include <type_traits>

#include "libs/halvoran-device/src/DeviceUtil.h"
#include "libs/halvoran-device/src/Log.h"

namespace HALVORAN_DEVICE {
namespace {

using enum DeviceType;

template <typename Record>
std::vector<DeviceInfo> hotPlugList(const Record* records, int count, DeviceType type) {
  std::vector<DeviceInfo> list;
  DeviceUtil::convertDevices(records, type, count, list);
  // Only `getVideoDevices` tells which cameras are virtual.
  if constexpr (std::is_same_v<Record, HALVORAN_VIDEO::VideoDevice>) {
    for (DeviceInfo& camera : list) camera.isVirtual = false;
  }
  return list;
}

template <typename Record>
void notify(const DeviceListCallback& callback, DeviceType type, std::string_view label,
            const Record* changed, int changedCount, const Record* previous, int previousCount,
            const Record* current, int currentCount) {
  if (!callback) return;
  const std::vector<DeviceInfo> changedList = hotPlugList(changed, changedCount, type);
  DeviceUtil::printDevices(changedList, label);
  callback(changedList, hotPlugList(previous, previousCount, type), hotPlugList(current, currentCount, type));
}

}  // namespace

void AudioDeviceObserver::OnRecordingDeviceAdded(const Record* changed, int changedCount,
                                                 const Record* previous, int previousCount,
                                                 const Record* current, int currentCount) {
  const auto scope = kLog.Scope(
      "virtual void HALVORAN_DEVICE::AudioDeviceObserver::OnRecordingDeviceAdded(const "
      "HALVORAN_AUDIO::AudioDevice *, int, const HALVORAN_AUDIO::AudioDevice *, int, const "
      "HALVORAN_AUDIO::AudioDevice *, int)");
  notify(m_callbacks.onRecordingDeviceAdded, kRecording, "RecordingAdded", changed, changedCount, previous,
         previousCount, current, currentCount);
}

void AudioDeviceObserver::OnRecordingDeviceRemoved(const Record* changed, int changedCount,
                                                   const Record* previous, int previousCount,
                                                   const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onRecordingDeviceRemoved, kRecording, "RecordingRemoved", changed, changedCount,
         previous, previousCount, current, currentCount);
}

void AudioDeviceObserver::OnPlayoutDeviceAdded(const Record* changed, int changedCount,
                                               const Record* previous, int previousCount,
                                               const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onPlayoutDeviceAdded, kPlayout, "PlayoutAdded", changed, changedCount, previous,
         previousCount, current, currentCount);
}

void AudioDeviceObserver::OnPlayoutDeviceRemoved(const Record* changed, int changedCount,
                                                 const Record* previous, int previousCount,
                                                 const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onPlayoutDeviceRemoved, kPlayout, "PlayoutRemoved", changed, changedCount, previous,
         previousCount, current, currentCount);
}

void AudioDeviceObserver::OnRecordVolumeDecrease(int volume) {
  const auto scope = kLog.Scope();
  kLog.Info("OnRecordVolumeDecrease, volume is {}", volume);
  if (m_callbacks.onRecordVolumeDecrease) m_callbacks.onRecordVolumeDecrease(volume);
}

void AudioDeviceObserver::OnRecordVolumeIncrease(int volume) {
  kLog.Info("OnRecordVolumeIncrease, volume is {}", volume);
  if (m_callbacks.onRecordVolumeIncrease) m_callbacks.onRecordVolumeIncrease(volume);
}

void AudioDeviceObserver::OnPlayoutVolumeChanged(int volume) {
  kLog.Info("OnPlayoutVolumeChanged, volume is {}", volume);
  if (m_callbacks.onPlayoutVolumeChanged) m_callbacks.onPlayoutVolumeChanged(volume);
}

void AudioDeviceObserver::OnAudioDeviceStatusChanged(const char* /*deviceId*/, int /*status*/) {
  kLog.Info("apiName:{}", "OnAudioDeviceStatusChanged");
}

void VideoDeviceObserver::OnDevicesAdded(const Record* changed, int changedCount, const Record* previous,
                                         int previousCount, const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onVideoDeviceAdded, kVideo, "VideoAdded", changed, changedCount, previous, previousCount,
         current, currentCount);
}

void VideoDeviceObserver::OnDevicesRemoved(const Record* changed, int changedCount, const Record* previous,
                                           int previousCount, const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onVideoDeviceRemoved, kVideo, "VideoRemoved", changed, changedCount, previous,
         previousCount, current, currentCount);
}

void CaptureCardObserver::OnDevicesAdded(const Record* changed, int changedCount, const Record* previous,
                                         int previousCount, const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onCaptureCardDeviceAdded, kVideo, "CaptureCardDeviceAdded", changed, changedCount,
         previous, previousCount, current, currentCount);
}

void CaptureCardObserver::OnDevicesRemoved(const Record* changed, int changedCount, const Record* previous,
                                           int previousCount, const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onCaptureCardDeviceRemoved, kVideo, "CaptureCardDeviceRemoved", changed, changedCount,
         previous, previousCount, current, currentCount);
}

void CaptureCardObserver::OnDevicesSignalAdded(const Record* changed, int changedCount,
                                               const Record* previous, int previousCount,
                                               const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onCaptureCardSignalAdded, kVideo, "CaptureCardSignalAdded", changed, changedCount,
         previous, previousCount, current, currentCount);
}

void CaptureCardObserver::OnDevicesSignalRemoved(const Record* changed, int changedCount,
                                                 const Record* previous, int previousCount,
                                                 const Record* current, int currentCount) {
  const auto scope = kLog.Scope();
  notify(m_callbacks.onCaptureCardSignalRemoved, kVideo, "CaptureCardSignalRemoved", changed, changedCount,
         previous, previousCount, current, currentCount);
}

}  // namespace HALVORAN_DEVICE
