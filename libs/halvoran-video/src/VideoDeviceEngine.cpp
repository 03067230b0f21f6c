/*
 * Answers the public engine calls by combining four parts: camera queries, permission, capture and
 * hot-plug notification. Init and SetVideoDevice both select through setCaptureDevice, while
 * hot-plug enters at OnDevicesChanged and goes out to the bound observers. State is split among
 * locks: m_selectingMutex serialises whole selections, m_selectionMutex guards the chosen camera
 * and the render observer, m_listMutex the last known list, and m_captureMutex the capture. A
 * selection takes m_selectingMutex before m_selectionMutex, and holds the second one only for
 * short steps.
 */
#include "libs/halvoran-video/src/VideoDeviceEngine.h"

#include <utility>

#include "libs/halvoran-video/src/Log.h"
#include "libs/halvoran-video/src/MediaDeviceAuthorization.h"
#include "libs/halvoran-video/src/VideoCaptureMac.h"
#include "libs/halvoran-video/src/VideoDeviceNotifier.h"
#include "libs/halvoran-video/src/VideoDeviceUtils.h"
#include "platform/base/include/FixedText.h"
#include "platform/base/include/ListDiff.h"

namespace HALVORAN_VIDEO {
namespace {

// The key for comparing two lists. The view points into the record and ends at the first NUL, so
// it must not outlive the record.
std::string_view IdOf(const VideoDevice& device) { return device.id; }

}  // namespace

VideoDeviceEngine::VideoDeviceEngine()
    : m_videoDeviceUtils(std::make_unique<VideoDeviceUtils>()),
      m_mediaDeviceAuthorization(std::make_unique<MediaDeviceAuthorization>()),
      m_videoCapture(std::make_unique<VideoCaptureMac>()),
      m_videoDeviceNotifier(std::make_unique<VideoDeviceNotifier>()) {}

StatusCode VideoDeviceEngine::Init(bool& cameraSet) {
  const auto scope = kLog.Scope();
  // Held for the whole selection, so that two of them cannot interleave. m_selectionMutex is free
  // in between, which lets a render observer query the engine while it is asked.
  const platform::MutexLock selecting(m_selectingMutex);
  {
    const platform::MutexLock lock(m_selectionMutex);
    if (m_initialized) {
      kLog.Warning("already initialized");
      // Every media device object of the process shares the engine, and each one asks whether there is a
      // camera: left unwritten, the answer of all but the first would be what each had before.
      cameraSet = m_currentDevice.has_value();
      return StatusCode::SUCCESS;
    }
  }
  // A refused permission is logged and does not end the initialisation.
  if (checkCameraPermission() != StatusCode::SUCCESS) kLog.Error("checkCameraPermission");
  selectFirstUsableDevice();
  const platform::MutexLock lock(m_selectionMutex);
  cameraSet = m_currentDevice.has_value();
  if (!cameraSet) kLog.Error("no camera set success");
  // Set even if no camera was found. A further Init then just reports the state, and a new search
  // needs Uninit first.
  m_initialized = true;
  return StatusCode::SUCCESS;
}

void VideoDeviceEngine::Uninit() {
  const auto scope = kLog.Scope();
  // Waits for a selection that is under way, which could otherwise set a camera right after this
  // reset.
  const platform::MutexLock selecting(m_selectingMutex);
  const platform::MutexLock lock(m_selectionMutex);
  m_currentDevice.reset();
  m_initialized = false;
}

StatusCode VideoDeviceEngine::BindVideoDeviceObserver(IVideoDeviceObserver* observer) {
  const auto scope = kLog.Scope();
  if (!observer) {
    kLog.Warning("videoDeviceObserver is null");
    return StatusCode::SUCCESS;
  }
  // Added before the notifier is bound, so that the first change it reports already finds this
  // observer.
  m_videoDeviceObservers.Add(observer);
  kLog.Info("bind videoDeviceObserver");
  {
    const platform::MutexLock lock(m_listMutex);
    // From here on selectFirstUsableDevice leaves the stored list alone. The flag stays set after
    // observers are unbound.
    m_isObserved = true;
  }
  return m_videoDeviceNotifier->BindVideoDeviceListener(this);
}

void VideoDeviceEngine::UnbindVideoDeviceObserver(IVideoDeviceObserver* observer) {
  const auto scope = kLog.Scope();
  // Remove returns how many entries it dropped, so an observer that was bound twice gives two log
  // lines.
  for (size_t entries = m_videoDeviceObservers.Remove(observer); entries > 0; --entries) {
    kLog.Info("unbind videoDeviceObserver");
  }
}

StatusCode VideoDeviceEngine::BindVideoRenderObserver(IVideoRenderObserver* observer) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_selectionMutex);
  if (observer) {
    m_videoRenderObserver = observer;
  } else {
    kLog.Warning("videoRenderObserver is null");
  }
  return StatusCode::SUCCESS;
}

void VideoDeviceEngine::UnbindVideoRenderObserver(IVideoRenderObserver* observer) {
  const auto scope = kLog.Scope();
  platform::MutexLock lock(m_selectionMutex);
  // Cleared before the wait, so that no later selection can pick the observer up.
  if (m_videoRenderObserver == observer) m_videoRenderObserver = nullptr;
  // The observer may be in a call; from within that call, it is the caller that waits.
  lock.Wait(m_askingDone, [this]() REQUIRES(m_selectionMutex) {
    // With nobody being asked, value_or yields this thread's own id and the wait ends at once. It
    // also ends at once inside the observer's own call, where waiting would never finish. With the
    // id of another thread it goes on until that call is over.
    return m_askingThread.value_or(std::this_thread::get_id()) == std::this_thread::get_id();
  });
}

StatusCode VideoDeviceEngine::CameraAuthorizedStatus(AuthorizationStatus& out) {
  const auto scope = kLog.Scope();
  out = m_mediaDeviceAuthorization->CameraAuthorizedStatus();
  return StatusCode::SUCCESS;
}

StatusCode VideoDeviceEngine::RequestCameraAccessPermission(void (*callback)(const AuthorizationStatus&)) {
  const auto scope = kLog.Scope();
  return m_mediaDeviceAuthorization->RequestCameraAccessPermission(callback);
}

StatusCode VideoDeviceEngine::StartCapture(const char* deviceId, IVideoFrameObserver* observer) {
  const auto scope = kLog.Scope();
  if (!deviceId) {
    kLog.Warning("StartCapture failed");
    return StatusCode::FAILED;
  }
  // Checks only that the cameras can be listed. Whether this id is among them is left to the
  // capture.
  if (!allVideoDevices()) return StatusCode::FAILED;

  const platform::MutexLock lock(m_captureMutex);
  const StatusCode status = m_videoCapture->StartCapture(deviceId, [observer](auto... frame) {
    if (observer) observer->OnVideoFrame(frame...);
  });
  // The optional has two levels: empty means that no capture runs, and a held null means that one
  // runs and drops its frames. A second start succeeds without effect, so the first observer must
  // stay recorded.
  if (status == StatusCode::SUCCESS && !m_videoFrameObserver) m_videoFrameObserver = observer;
  return status;
}

void VideoDeviceEngine::StopCapture() {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  stopCapture();
}

// The caller holds m_captureMutex. UnbindVideoFrameObserver needs this version because it has the
// lock already when it decides to stop.
void VideoDeviceEngine::stopCapture() {
  m_videoCapture->StopCapture();
  m_videoFrameObserver.reset();
}

void VideoDeviceEngine::UnbindVideoFrameObserver(IVideoFrameObserver* observer) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  // An empty optional differs from any pointer, null included, so without a capture this returns.
  // Passing null stops a capture that was started with a null observer.
  if (m_videoFrameObserver != observer) return;
  const auto inner = kLog.Scope("virtual void HALVORAN_VIDEO::VideoDeviceEngine::StopCapture()");
  stopCapture();
}

StatusCode VideoDeviceEngine::SetVideoProfile(unsigned width, unsigned height, unsigned fps,
                                              HALVORAN_COMMON::VideoFrameEncodeType encodeType) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_captureMutex);
  return m_videoCapture->SetVideoProfile(width, height, fps, encodeType);
}

// Fills in the two flags that the plain listing leaves out. A camera that vanishes between the
// listing and these questions stays in the result with both flags false. If the listing fails,
// `out` and `count` are untouched.
StatusCode VideoDeviceEngine::VideoDevices(VideoDevice* out, unsigned& count) {
  const auto scope = kLog.Scope();
  auto devices = allVideoDevices();
  if (!devices) return StatusCode::FAILED;

  count = 0;
  for (VideoDevice& device : *devices) {
    kLog.Info("capture device:{}#{}", device.id, device.name);
    device.isBuiltin = m_videoDeviceUtils->VideoDeviceIsBuiltin(device.id, false);
    kLog.Info("isBuiltin:{}", device.isBuiltin);
    device.isVirtual = m_videoDeviceUtils->VideoDeviceIsVirtual(device.id, false);
    kLog.Info("isVirtual:{}", device.isVirtual);
    out[count++] = device;
  }
  return StatusCode::SUCCESS;
}

StatusCode VideoDeviceEngine::SetVideoDevice(const char* deviceId) {
  const auto scope = kLog.Scope();
  const platform::MutexLock selecting(m_selectingMutex);
  // Copies the selection and releases the lock, because setCaptureDevice takes m_selectionMutex
  // itself.
  const std::optional<VideoDevice> selected = [this] {
    const platform::MutexLock lock(m_selectionMutex);
    return m_currentDevice;
  }();
  const VideoDevice current = selected.value_or(VideoDevice{});
  kLog.Info("SetVideoDevice {}#{}->{}", current.id, current.name, deviceId ? deviceId : "");
  if (!deviceId) {
    kLog.Error("deviceId is null");
    return StatusCode::FAILED;
  }
  // Selecting the current camera again succeeds without asking the render observer or looking for
  // the camera. The test of `selected` keeps an empty id from matching the blank record that
  // stands in for no selection.
  if (selected && IdOf(current) == deviceId) return StatusCode::SUCCESS;

  const StatusCode status = setCaptureDevice(deviceId);
  if (status != StatusCode::SUCCESS) kLog.Error("setCaptureDevice fail");
  return status;
}

StatusCode VideoDeviceEngine::CurrentVideoDevice(VideoDevice& out) {
  const auto scope = kLog.Scope();
  const platform::MutexLock lock(m_selectionMutex);
  if (!m_currentDevice) {
    kLog.Error("CurrentVideoDevice fail !m_captureDeviceIsSpecified");
    return StatusCode::DEVICE_NOT_SPECIFIED;
  }
  // An unplugged camera stays selected and is reported as missing here, so it counts as current
  // again if it returns under the same id.
  if (!m_videoDeviceUtils->VideoDeviceIsExist(m_currentDevice->id)) return StatusCode::DEVICE_NOT_EXIST;
  out = *m_currentDevice;
  return StatusCode::SUCCESS;
}

void VideoDeviceEngine::GetVideoDeviceStatus(const char* deviceId, VideoDeviceStatus& out) {
  const auto scope = kLog.Scope();
  const std::string id = deviceId ? deviceId : "";
  // Existence comes first, because the question about occupation answers its default, false, for a
  // missing camera, which would then pass as NORMAL.
  if (!m_videoDeviceUtils->VideoDeviceIsExist(id)) {
    out = VideoDeviceStatus::NOT_EXIST;
    kLog.Info("VideoDeviceStatus:device {} NOT_EXIST", id);
  } else if (m_videoDeviceUtils->VideoDeviceIsOccupiedExclusively(id, false)) {
    out = VideoDeviceStatus::OCCUPIED_BY_OTHERS;
    kLog.Info("VideoDeviceStatus:device {} OCCUPIED_BY_OTHERS", id);
  } else {
    out = VideoDeviceStatus::NORMAL;
    kLog.Info("VideoDeviceStatus:device {} NORMAL", id);
  }
}

StatusCode VideoDeviceEngine::DeviceSupportResolutions(const char* deviceId, VideoResolution* out,
                                                       unsigned& count) {
  const auto scope = kLog.Scope();
  return m_videoDeviceUtils->VideoDeviceSupportResolutions(deviceId ? deviceId : "", out, count);
}

void VideoDeviceEngine::OnDevicesChanged() {
  const auto scope = kLog.Scope();
  const auto current = updatedVideoDeviceList();
  // The stored list stays as it was, so the next notification is compared with the last list that
  // could be read.
  if (!current) return;
  const DeviceList previous = [&] {
    const platform::MutexLock lock(m_listMutex);
    // Stores the new list and takes out the old one in one step. The lock is gone before the
    // observers are called, so they may use the engine.
    return std::exchange(m_videoDevices, *current);
  }();

  const auto report = [&](const char* title, const DeviceList& changed, auto operation) {
    if (changed.empty()) return;
    m_videoDeviceObservers.ForEach([&](IVideoDeviceObserver& observer) {
      for (const VideoDevice& device : changed) kLog.Info("{} {}#{}", title, device.id, device.name);
      (observer.*operation)(changed.data(), static_cast<int>(changed.size()), previous.data(),
                            static_cast<int>(previous.size()), current->data(),
                            static_cast<int>(current->size()));
    });
  };
  // If the list goes from A, B to B, C, then C is reported as added first and A as removed second,
  // both with the same two full lists. If the ids are unchanged, neither report goes out.
  const auto [added, removed] = platform::DiffLists(previous, *current, &IdOf);
  report("OnVideoDevicesAdded", added, &IVideoDeviceObserver::OnDevicesAdded);
  report("OnVideoDevicesRemoved", removed, &IVideoDeviceObserver::OnDevicesRemoved);
}

std::optional<VideoDeviceEngine::DeviceList> VideoDeviceEngine::allVideoDevices() {
  // The records start out zeroed, as AllVideoDevices requires: it fills in the id and the name and
  // nothing else.
  DeviceList devices(kMaxDeviceNumber);
  unsigned count = 0;
  if (const auto status = m_videoDeviceUtils->AllVideoDevices(devices.data(), count);
      status != StatusCode::SUCCESS) {
    kLog.Error("VideoDevices AllVideoDevices fail, code:{}", static_cast<int>(status));
    return std::nullopt;
  }
  devices.resize(count);
  return devices;
}

// Goes through VideoDevices to get the flags as well. It does not store the list; each caller
// decides that under m_listMutex.
std::optional<VideoDeviceEngine::DeviceList> VideoDeviceEngine::updatedVideoDeviceList() {
  DeviceList devices(kMaxDeviceNumber);
  unsigned count = 0;
  if (VideoDevices(devices.data(), count) != StatusCode::SUCCESS) {
    kLog.Error("updateVideoDeviceList fail");
    return std::nullopt;
  }
  devices.resize(count);
  return devices;
}

StatusCode VideoDeviceEngine::checkCameraPermission() {
  const AuthorizationStatus status = m_mediaDeviceAuthorization->CameraAuthorizedStatus();
  kLog.Info("CameraAuthorizedStatus:{}", static_cast<int>(status));
  switch (status) {
    case AuthorizationStatus::NOT_DETERMINED: return StatusCode::PERMISSION_NOT_DETERMINED;
    case AuthorizationStatus::RESTRICTED: return StatusCode::PERMISSION_RESTRICTED;
    case AuthorizationStatus::DENIED: return StatusCode::PERMISSION_DENIED;
    default: return StatusCode::SUCCESS;
  }
}

void VideoDeviceEngine::selectFirstUsableDevice() {
  const auto updated = updatedVideoDeviceList();
  if (!updated) kLog.Error("Init updateVideoDeviceList fail");

  const DeviceList candidates = [&] {
    const platform::MutexLock lock(m_listMutex);
    // If the cameras cannot be listed now, the last known list supplies the candidates.
    DeviceList devices = updated.value_or(m_videoDevices);
    // Once there are observers only the notifier moves the list on, or they would miss what changed.
    if (!m_isObserved) m_videoDevices = devices;
    return devices;
  }();

  for (const VideoDevice& device : candidates) {
    // A camera that is gone, occupied or refused by the render observer is passed over, and the
    // next one is tried.
    if (setCaptureDevice(device.id) == StatusCode::SUCCESS) return;
  }
}

// The caller holds m_selectingMutex but not m_selectionMutex, which is taken further down. The
// render observer is asked last, so it hears only of cameras that passed the other checks. Until
// the final step the previous selection stays in place, and a failure on the way leaves it
// current.
StatusCode VideoDeviceEngine::setCaptureDevice(const char* deviceId) {
  if (!m_videoDeviceUtils->VideoDeviceIsExist(deviceId)) {
    kLog.Warning("setCaptureDevice {} fail because device is not exist", deviceId);
    return StatusCode::DEVICE_NOT_EXIST;
  }

  VideoDevice device{};
  platform::CopyText(device.id, deviceId);
  if (const auto status = m_videoDeviceUtils->VideoDeviceName(deviceId, device.name);
      status != StatusCode::SUCCESS) {
    kLog.Error("getVideoDeviceById VideoDeviceName");
    kLog.Error("setCaptureDevice {} fail because getVideoDeviceById fail", deviceId);
    return status;
  }

  VideoDeviceStatus status{};
  GetVideoDeviceStatus(deviceId, status);
  if (status != VideoDeviceStatus::NORMAL) {
    kLog.Warning("setCaptureDevice {} fail because device status is not normal:{}", deviceId,
                 static_cast<int>(status));
    return StatusCode::DEVICE_STATUS_ABNORMAL;
  }

  if (!renderObserverAccepts(deviceId)) {
    kLog.Error("OnSetDevice fail");
    return StatusCode::FAILED;
  }

  const platform::MutexLock lock(m_selectionMutex);
  m_currentDevice = device;
  kLog.Info("current capture device is {}#{}", device.id, device.name);
  return StatusCode::SUCCESS;
}

bool VideoDeviceEngine::renderObserverAccepts(const char* deviceId) {
  IVideoRenderObserver* observer = nullptr;
  {
    const platform::MutexLock lock(m_selectionMutex);
    observer = m_videoRenderObserver;
    // Marked under the same lock that reads the pointer. An unbind therefore either clears the
    // pointer before it is read here, or sees the mark and waits.
    if (observer) m_askingThread = std::this_thread::get_id();
  }
  if (!observer) return true;
  kLog.Info("OnSetDevice called");
  // Called with m_selectionMutex released, since the observer may call back into functions that
  // take it.
  const bool accepted = observer->OnSetDevice(deviceId);
  const platform::MutexLock lock(m_selectionMutex);
  // Reset under the lock before the wake-up, so that a waiting unbind finds the call finished.
  m_askingThread.reset();
  m_askingDone.notify_all();
  return accepted;
}

}  // namespace HALVORAN_VIDEO
