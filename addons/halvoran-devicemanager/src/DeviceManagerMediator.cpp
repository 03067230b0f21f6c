/*
 * Turns the addon's calls into calls on a device object, a WAV reader, a WAV writer and a headset
 * manager, which one mediator owns and uses from the main thread. `initManager` builds the four
 * and wires their callbacks, and `unInit` takes them down; both silence whatever runs first. In
 * between, getters and setters check that the object they need is there, forward the call and,
 * where something is to be changed, turn the outcome into an `ErrorCode`. Device changes leave
 * through the handlers from `DeviceChangeEvents`, and headset buttons through `onHeadsetMute`.
 */
#include "addons/halvoran-devicemanager/src/DeviceManagerMediator.h"

#include <unistd.h>

#include <cstdlib>

#include "addons/halvoran-devicemanager/src/DeviceEvents.h"
#include "addons/halvoran-devicemanager/src/DeviceUtil.h"
#include "addons/halvoran-devicemanager/src/Events.h"
#include "addons/halvoran-devicemanager/src/Log.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_DEVICEMANAGER {

using HALVORAN_DEVICE::HalvoranDevice;
using HALVORAN_HID::HIDDeviceManager;

namespace {

/// The device has always taken a volume in 32 bits: 2^32 + 50 sets 50.
int DeviceVolume(int64_t volume) { return static_cast<int>(volume); }

}  // namespace

DeviceManagerMediator* DeviceManagerMediator::getInstance() {
  platform::main_queue::RequireMainThread();
  return HALVORAN_COMMON::Singleton<DeviceManagerMediator>::GetInstance();
}

// May run again without `unInit` in between. The old sound is stopped first, because the handlers
// of a running stream use the very reader and writer that are replaced here, and because a
// microphone test would otherwise leave its timer and file behind.
void DeviceManagerMediator::initManager(const std::string& logPath, int logVersion) {
  platform::main_queue::RequireMainThread();
  kLog.Create(logVersion, logPath);
  kLog.Info("processId: {}", getpid());
  stopAllSound();

  m_device = std::make_unique<HalvoranDevice>(logPath, logVersion);
  m_reader = std::make_unique<HALVORAN_FORMAT::WavFormatReader>();
  m_writer = std::make_unique<HALVORAN_FORMAT::WavFormatWriter>();
  m_reader->setLogPath(logPath, logVersion);
  m_writer->setLogPath(logPath, logVersion);
  initHalvoranDevice();
  initHIDDeviceManager(logPath, logVersion);
  installAudioHandlers();

  // The static makes the registration happen once, however often `initManager` runs. An explicit
  // `unInit` before the exit does no harm: the second call finds no device and has nothing left to
  // stop.
  [[maybe_unused]] static const int registered = std::atexit([] { getInstance()->unInit(); });
}

ErrorCode DeviceManagerMediator::unInit() {
  const auto scope = kLog.Scope();
  stopAllSound();
  // The audio handlers dereference the reader and the writer without a check, so the device is
  // shut down, loses its handlers and is destroyed before those two go.
  if (m_device) {
    m_device->uninit();
    m_device->setAudioFrameObserver({}, {}, {});
  }
  m_device.reset();
  m_reader.reset();
  m_writer.reset();
  m_headsets.reset();
  return ErrorCode::kSuccess;
}

// A failed `init` ends in a warning and nothing more: `m_device` stays set, and `initManager` goes
// on with the headsets and the audio handlers.
void DeviceManagerMediator::initHalvoranDevice() {
  const auto scope = kLog.Scope();
  StartUpResult result;
  // The device fills in the availability and permission flags through references to the fields of
  // `result`, so `WarnAbout` has to come after this call.
  result.succeeded =
      m_device->init(DeviceChangeEvents(), result.recordingAvailable, result.playoutAvailable,
                     result.cameraAvailable, result.recordingPermissionNeeded, result.cameraPermissionNeeded);
  WarnAbout(result);
}

void DeviceManagerMediator::initHIDDeviceManager(const std::string& logPath, int logVersion) {
  const auto scope = kLog.Scope();
  m_headsets = std::make_unique<HIDDeviceManager>();
  m_headsets->init(logPath, logVersion);
  // The handlers are in place before `startMonitor`, so that a button pressed right away finds
  // them. Accept and hang-up get empty ones, so those buttons have no effect here.
  m_headsets->setMicroPhoenMuteCallback([this](const std::string& id) { onHeadsetMute(id, true); });
  m_headsets->setMicroPhoneUnMuteCallback([this](const std::string& id) { onHeadsetMute(id, false); });
  m_headsets->setTelephoneAcceptCallBack([](const std::string&) {});
  m_headsets->setTelephoneHangupCallback([](const std::string&) {});
  m_headsets->startMonitor();
}

// Has to run on the main thread, because `getRecordingDevice` requires it. The current microphone
// is asked for at each press, so a headset counts from the moment its microphone is selected; a
// press on another one is logged and emits nothing.
void DeviceManagerMediator::onHeadsetMute(const std::string& headsetId, bool mute) {
  const std::string microphoneId = getRecordingDevice();
  if (HIDDeviceManager::isEndpointIdMatchDeviceId(microphoneId, headsetId)) {
    Callback_recordingMuteStateChange().set_mute(mute).Emit();
  } else {
    kLog.Info("microphone {} callback endPointId:{},deviceId:{} not match", mute ? "mute" : "unmute",
              microphoneId, headsetId);
  }
}

// Lets the four list getters share one null check. The getter's own bool is dropped, so a caller
// cannot tell a failed query from an empty list.
std::vector<DeviceInfo> DeviceManagerMediator::listDevices(ListGetter getter) {
  std::vector<HALVORAN_DEVICE::DeviceInfo> devices;
  if (m_device) (*m_device.*getter)(devices);
  return DeviceUtil::convertDevice(devices);
}

std::string DeviceManagerMediator::getVideoDevice() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_device ? m_device->getVideoDevice() : "";
}

std::string DeviceManagerMediator::getRecordingDevice() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_device ? m_device->getRecordingDevice() : "";
}

std::string DeviceManagerMediator::getPlayoutDevice() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_device ? m_device->getPlayoutDevice() : "";
}

std::vector<DeviceInfo> DeviceManagerMediator::getVideoDevices() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return listDevices(&HalvoranDevice::getVideoDevices);
}

std::vector<DeviceInfo> DeviceManagerMediator::getRecordingDevices() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return listDevices(&HalvoranDevice::getRecordingDevices);
}

std::vector<DeviceInfo> DeviceManagerMediator::getPlayoutDevices() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return listDevices(&HalvoranDevice::getPlayoutDevices);
}

std::vector<DeviceInfo> DeviceManagerMediator::getCaptureCardSignals() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return listDevices(&HalvoranDevice::getCaptureCardSignalDevices);
}

ErrorCode DeviceManagerMediator::setVideoDevice(const std::string& deviceId) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  // The null check short-circuits, so a missing device gives `kFailure` without a call; the other
  // setters rely on the same pattern.
  return ResultOf(m_device && m_device->setVideoDevice(deviceId));
}

ErrorCode DeviceManagerMediator::setPlayoutDevice(const std::string& deviceId, bool setSystemDefaultDevice) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return ResultOf(m_device && m_device->setPlayoutDevice(deviceId, setSystemDefaultDevice));
}

ErrorCode DeviceManagerMediator::setRecordingDevice(const std::string& deviceId,
                                                    bool setSystemDefaultDevice) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  // The outcome is kept before the light is switched, so the returned code tells of the selection
  // alone. The light is put out even when the selection failed, and then belongs to the microphone
  // that stayed current.
  const bool selected = m_device && m_device->setRecordingDevice(deviceId, setSystemDefaultDevice);
  setCurrentRecordingMute(false);
  return ResultOf(selected);
}

ErrorCode DeviceManagerMediator::setPlayoutDeviceVolume(int64_t volume) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return ResultOf(m_device && m_device->setPlayoutDeviceVolume(DeviceVolume(volume)));
}

ErrorCode DeviceManagerMediator::setRecordingDeviceVolume(int64_t volume) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return ResultOf(m_device && m_device->setRecordingDeviceVolume(DeviceVolume(volume)));
}

ErrorCode DeviceManagerMediator::setSystemPlayoutDeviceVolume(int64_t volume) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return ResultOf(m_device && m_device->setSystemPlayoutDeviceVolume(DeviceVolume(volume)));
}

int DeviceManagerMediator::getPlayoutDeviceVolume() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_device ? m_device->getPlayoutDeviceVolume() : 0;
}

int DeviceManagerMediator::getRecordingDeviceVolume() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_device ? m_device->getRecordingDeviceVolume() : 0;
}

ErrorCode DeviceManagerMediator::setCurrentPlaybackMute(bool mute) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return ResultOf(m_device && m_device->setPlayoutDeviceMute(mute));
}

ErrorCode DeviceManagerMediator::setCurrentRecordingMute(bool mute) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  // `setDeviceMute` answers with a number, of which a negative one counts as failure: -1 gives
  // `kFailure`, while 0 and above give `kSuccess`.
  return ResultOf(m_headsets && m_headsets->setDeviceMute(getRecordingDevice(), mute) >= 0);
}

}  // namespace HALVORAN_DEVICEMANAGER
