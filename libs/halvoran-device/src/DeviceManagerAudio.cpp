// The device object's microphones and speakers.
#include "libs/halvoran-device/src/DeviceManagerImpl.h"
#include "libs/halvoran-device/src/DeviceUtil.h"
#include "libs/halvoran-device/src/Log.h"

namespace HALVORAN_DEVICE {

using DeviceUtil::typeName;
using HALVORAN_AUDIO::AudioVolumeAbility;
using enum DeviceType;

namespace {

/// What a call answers for a type that is neither microphone nor speaker, which reaches no library.
constexpr int kNoSuchType = -1;

bool isAudio(DeviceType type) { return type == kRecording || type == kPlayout; }

}  // namespace

bool DeviceManagerImpl::getAudioDevices(DeviceType type, std::vector<DeviceInfo>& devices) const {
  const auto scope = kLog.Scope();
  if (!DeviceUtil::listAudioDevices(*m_pAudioDeviceEngine, type, devices)) return false;
  kLog.Info("{} begin to transform deviceinfo", "getAudioDevices");
  return true;
}

std::string DeviceManagerImpl::getAudioDevice(DeviceType type) const {
  const auto scope = kLog.Scope();
  HALVORAN_AUDIO::AudioDevice device;
  const int result = type == kPlayout     ? m_pAudioDeviceEngine->GetCurrentPlayoutDevice(&device)
                     : type == kRecording ? m_pAudioDeviceEngine->GetCurrentRecordingDevice(&device)
                                          : kNoSuchType;
  if (!succeeded(result, "getAudioDevice failed,type: {},code: {}", typeName(type))) return {};
  kLog.Info("getAudioDevice:{} deviceId:{}", typeName(type), device.id);
  return device.id;
}

bool DeviceManagerImpl::setAudioDevice(DeviceType type, const std::string& id, bool setSystemDefaultDevice) {
  const auto scope = kLog.Scope();
  const int result =
      type == kPlayout     ? m_pAudioDeviceEngine->SetPlayoutDevice(id.c_str(), setSystemDefaultDevice)
      : type == kRecording ? m_pAudioDeviceEngine->SetRecordingDevice(id.c_str(), setSystemDefaultDevice)
                           : kNoSuchType;
  if (!succeeded(result, "setAudioDevice failed,type: {},code: {}", typeName(type))) return false;
  kLog.Info("setAudioDevice:{} deviceId:{}", typeName(type), id);
  return true;
}

int DeviceManagerImpl::getAudioStatus(DeviceType type, const std::string& id) const {
  kLog.Info("apiName:{}", "getAudioStatus");
  int status = 0;
  if (type == kPlayout) {
    m_pAudioDeviceEngine->GetPlayoutDeviceStatus(id.c_str(), &status);
  } else if (type == kRecording) {
    m_pAudioDeviceEngine->GetRecordingDeviceStatus(id.c_str(), &status);
  }
  return status;
}

bool DeviceManagerImpl::setAudioDeviceVolume(DeviceType type, int volume) {
  kLog.Info("apiName:{},type{}", "setAudioDeviceVolume", typeName(type));
  if (!isAudio(type)) return true;
  const int result = type == kPlayout ? m_pAudioDeviceEngine->SetPlayoutVolume(volume)
                                      : m_pAudioDeviceEngine->SetRecordingVolume(volume);
  return succeeded(result, "setAudioDeviceVolume failed,type: {} code: {}", typeName(type));
}

int DeviceManagerImpl::getAudioDeviceVolume(DeviceType type) const {
  kLog.Info("apiName:{},type{}", "getAudioDeviceVolume", typeName(type));
  int volume = 0;
  if (!isAudio(type)) return volume;
  const int result = type == kPlayout ? m_pAudioDeviceEngine->GetPlayoutVolume(&volume)
                                      : m_pAudioDeviceEngine->GetRecordingVolume(&volume);
  return succeeded(result, "getAudioDeviceVolume failed,type: {} code: {}", typeName(type)) ? volume : 0;
}

bool DeviceManagerImpl::setSystemPlayoutVolume(int volume) {
  kLog.Info("apiName:{},type{}", "setSystemPlayoutVolume", volume);
  return succeeded(m_pAudioDeviceEngine->SetSystemPlayoutVolume(volume),
                   "setSystemPlayoutVolume failed, value: {} code: {}", volume);
}

bool DeviceManagerImpl::setAudioDeviceMute(DeviceType type, bool mute) {
  const auto scope = kLog.Scope();
  kLog.Info("DeviceType:{},isMute:{}", typeName(type), mute);
  auto& audio = *m_pAudioDeviceEngine;
  const int result = type == kPlayout ? (mute ? audio.MutePlayout() : audio.UnmutePlayout())
                                      : (mute ? audio.MuteRecording() : audio.UnmuteRecording());
  if (result != HALVORAN_AUDIO::kAudioSuccess) kLog.Warning("{} failed", "setAudioDeviceMute");
  return result == HALVORAN_AUDIO::kAudioSuccess;
}

AudioVolumeAbility DeviceManagerImpl::getRecordingDeviceVolumeAbility(const std::string& id) const {
  AudioVolumeAbility ability;
  m_pAudioDeviceEngine->GetRecordingDeviceVolumeAbility(id.c_str(), &ability);
  return ability;
}

AudioVolumeAbility DeviceManagerImpl::getPlayoutDeviceVolumeAbility(const std::string& id) const {
  AudioVolumeAbility ability;
  m_pAudioDeviceEngine->GetPlayoutDeviceVolumeAbility(id.c_str(), &ability);
  return ability;
}

bool DeviceManagerImpl::setAudioRenderObserver(const SetDeviceHook& onSetRecordingDevice,
                                               const SetDeviceHook& onSetPlayoutDevice,
                                               const SetVolumeHook& onSetRecordingVolume,
                                               const SetVolumeHook& onSetPlayoutVolume) {
  const auto scope = kLog.Scope();
  m_audioRenderObserver.m_onSetRecordingDevice.set(onSetRecordingDevice);
  m_audioRenderObserver.m_onSetPlayoutDevice.set(onSetPlayoutDevice);
  m_audioRenderObserver.m_onSetRecordingVolume.set(onSetRecordingVolume);
  m_audioRenderObserver.m_onSetPlayoutVolume.set(onSetPlayoutVolume);
  if (!m_audioRenderBinding) m_audioRenderBinding.emplace(*m_pAudioDeviceEngine, m_audioRenderObserver);
  return succeeded(m_audioRenderBinding->Result(), "SetExternalAudioRender failed,code:{}");
}

bool DeviceManagerImpl::setAudioFrameObserver(const StreamFormatCallback& onFormat,
                                              const RecordingDataCallback& onRecordingData,
                                              const PlayoutDataCallback& onPlayoutData) {
  const auto scope = kLog.Scope();
  setAudioFrameCallbacks(0, onFormat, onRecordingData, onPlayoutData);
  return true;
}

uint64_t DeviceManagerImpl::registerAudioFrameObserver(const StreamFormatCallback& onFormat,
                                                       const RecordingDataCallback& onRecordingData,
                                                       const PlayoutDataCallback& onPlayoutData) {
  const auto scope = kLog.Scope();
  uint64_t owner = 0;
  {
    const std::scoped_lock lock(m_audioFrameMutex);
    owner = ++m_lastAudioFrameOwner;
  }
  setAudioFrameCallbacks(owner, onFormat, onRecordingData, onPlayoutData);
  return owner;
}

void DeviceManagerImpl::releaseAudioFrameObserver(uint64_t id) {
  const auto scope = kLog.Scope();
  const std::scoped_lock lock(m_audioFrameMutex);
  if (m_audioFrameOwner != id) return;
  m_audioFrameOwner = 0;
  m_audioStreamObserver.m_streamFormatCallback.set({});
  m_audioDataObserver.m_recordingDataCallback.set({});
  m_audioDataObserver.m_playoutDataCallback.set({});
}

// The lock keeps the three callbacks of one owner together. A sound callback never takes it, so waiting here
// for one that is under way cannot deadlock.
void DeviceManagerImpl::setAudioFrameCallbacks(uint64_t owner, const StreamFormatCallback& onFormat,
                                               const RecordingDataCallback& onRecordingData,
                                               const PlayoutDataCallback& onPlayoutData) {
  const std::scoped_lock lock(m_audioFrameMutex);
  m_audioFrameOwner = owner;
  m_audioStreamObserver.m_streamFormatCallback.set(onFormat);
  m_audioDataObserver.m_recordingDataCallback.set(onRecordingData);
  m_audioDataObserver.m_playoutDataCallback.set(onPlayoutData);
}

bool DeviceManagerImpl::startAudioCapture(DeviceType type, bool& permissionNotDetermined, void* context,
                                          const HALVORAN_AUDIO::AudioStreamFormat& format) {
  kLog.Info("apiName:startAudioCapture,type:{}", typeName(type));
  permissionNotDetermined = false;
  if (!isAudio(type)) return true;
  const int result =
      type == kPlayout ? m_pAudioDeviceEngine->StartPlayout(&m_audioDataObserver, format, context)
                       : m_pAudioDeviceEngine->StartRecording(nullptr, &m_audioDataObserver, format, context);
  permissionNotDetermined = result == HALVORAN_AUDIO::kAudioPermissionNotDetermined;
  return succeeded(result, "startAudioCapture failed,type: {} code: {}", typeName(type));
}

bool DeviceManagerImpl::stopAudioCapture(DeviceType type, void* context) {
  kLog.Info("apiName:{},type:{}", "stopAudioCapture", typeName(type));
  if (type == kPlayout) {
    m_pAudioDeviceEngine->StopPlayout(context);
  } else if (type == kRecording) {
    m_pAudioDeviceEngine->StopRecording(context);
  }
  return true;
}

}  // namespace HALVORAN_DEVICE
