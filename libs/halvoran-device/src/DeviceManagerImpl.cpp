// The device object's life and its permissions.
#include "libs/halvoran-device/src/DeviceManagerImpl.h"

#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-device/src/Log.h"

namespace HALVORAN_DEVICE {
namespace {

using CameraPermission = HALVORAN_VIDEO::AuthorizationStatus;
using RecordingPermission = HALVORAN_AUDIO::AuthorizationStatus;

/// The libraries answer a request through a plain function, so the consumer's callback waits here.
struct PermissionRequests {
  SharedCallback<PermissionCallback> camera;
  SharedCallback<PermissionCallback> recording;
};

PermissionRequests& permissionRequests() {
  return *HALVORAN_COMMON::Singleton<PermissionRequests>::GetInstance();
}

}  // namespace

DeviceManagerImpl::DeviceManagerImpl(const std::string& logDir, int logVersion) {
  const auto scope =
      kLog.Scope("HALVORAN_DEVICE::DeviceManagerImpl::DeviceManagerImpl(const std::string &, const int &)");
  m_pVideoDeviceEngine = CreateVideoDeviceManager(logDir.c_str(), logVersion);
  m_pAudioDeviceEngine.reset(HALVORAN_AUDIO::CreateAudioDeviceManager(logDir.c_str(), logVersion));
  m_pCaptureCardManager = CreateCaptureCardManager(logDir.c_str(), logVersion);
  m_captureCardHandler = std::make_unique<CaptureCardHandler>(*m_pVideoDeviceEngine, *m_pAudioDeviceEngine);
}

DeviceManagerImpl::~DeviceManagerImpl() {
  const auto scope = kLog.Scope("virtual HALVORAN_DEVICE::DeviceManagerImpl::~DeviceManagerImpl()");
  m_pCaptureCardManager->RemoveListener(m_captureCardObserver.get());
  m_pCaptureCardManager->RemoveFrameObservers(&m_captureCardVideoFrameObserver,
                                              &m_captureCardAudioFrameObserver);
  m_pCaptureCardManager->RemoveHandler(m_captureCardHandler.get());

  m_pVideoDeviceEngine->UnbindVideoDeviceObserver(m_videoDeviceObserver.get());
  m_pVideoDeviceEngine->UnbindVideoRenderObserver(&m_videoRenderObserver);
  m_pVideoDeviceEngine->UnbindVideoFrameObserver(this);
  DestroyVideoDeviceManager();

  // The audio manager's streams call the observers until it ends.
  m_audioDeviceObserver.reset();
  m_audioRenderBinding.reset();
  m_audioStreamBinding.reset();
  m_captureCardHandler.reset();
  m_pAudioDeviceEngine.reset();
}

bool DeviceManagerImpl::init(const Callbacks& callbacks, bool& recordingAvailable, bool& playoutAvailable,
                             bool& cameraAvailable, bool& recordingPermissionNeeded,
                             bool& cameraPermissionNeeded) {
  const auto scope = kLog.Scope();
  const bool video = initVideo(callbacks, cameraAvailable, cameraPermissionNeeded);
  const bool audio =
      initAudio(callbacks, true, recordingAvailable, true, playoutAvailable, recordingPermissionNeeded);
  initCaptureCard(callbacks);
  return video && audio;
}

bool DeviceManagerImpl::initVideo(const Callbacks& callbacks, bool& cameraAvailable,
                                  bool& cameraPermissionNeeded) {
  const auto scope = kLog.Scope();
  const CameraPermission permission = getVideoDeviceAuthorizationStatus();
  cameraPermissionNeeded =
      permission == CameraPermission::NOT_DETERMINED || permission == CameraPermission::DENIED;
  if (cameraPermissionNeeded) kLog.Warning("initVideo needRecordingPermission:true");

  m_pVideoDeviceEngine->UnbindVideoDeviceObserver(m_videoDeviceObserver.get());
  m_videoDeviceObserver = std::make_unique<VideoDeviceObserver>(callbacks);
  return succeeded(m_pVideoDeviceEngine->Init(cameraAvailable), "init video failed,code:{}") &&
         succeeded(m_pVideoDeviceEngine->BindVideoDeviceObserver(m_videoDeviceObserver.get()),
                   "BindVideoDeviceObserver failed,code:{}");
}

bool DeviceManagerImpl::initAudio(const Callbacks& callbacks, bool initRecording, bool& recordingAvailable,
                                  bool initPlayout, bool& playoutAvailable, bool& recordingPermissionNeeded) {
  const auto scope = kLog.Scope();
  if (!initRecording && !initPlayout) return true;

  // Without a sound server the status stays as it is: no permission would help.
  RecordingPermission permission = RecordingPermission::kAuthorized;
  m_pAudioDeviceEngine->RecordingAuthorizedStatus(&permission);
  recordingPermissionNeeded =
      permission == RecordingPermission::kNotDetermined || permission == RecordingPermission::kDenied;
  if (recordingPermissionNeeded) kLog.Warning("initAudio needRecordingPermission:true");

  if (!m_audioStreamBinding) m_audioStreamBinding.emplace(*m_pAudioDeviceEngine, m_audioStreamObserver);
  const int result =
      !initPlayout ? m_pAudioDeviceEngine->InitRecording(&m_audioStreamObserver, &recordingAvailable)
      : !initRecording
          ? m_pAudioDeviceEngine->InitPlayout(&m_audioStreamObserver, &playoutAvailable)
          : m_pAudioDeviceEngine->Init(&m_audioStreamObserver, &recordingAvailable, &playoutAvailable);
  if (!succeeded(result, "init audio failed,code:{}")) return false;

  m_audioDeviceObserver.reset();
  m_audioDeviceObserver = std::make_unique<AudioDeviceObserver>(*m_pAudioDeviceEngine, callbacks);
  return succeeded(m_audioDeviceObserver->BindingResult(), "BindAudioDeviceObserver failed,code:{}");
}

bool DeviceManagerImpl::initCaptureCard(const Callbacks& callbacks) {
  const auto scope = kLog.Scope();
  m_pCaptureCardManager->Init(m_captureCardHandler.get());
  m_pCaptureCardManager->RemoveListener(m_captureCardObserver.get());
  m_captureCardObserver = std::make_unique<CaptureCardObserver>(callbacks);
  m_pCaptureCardManager->Start(m_captureCardObserver.get());
  return true;
}

bool DeviceManagerImpl::uninit() {
  const auto scope = kLog.Scope("bool HALVORAN_DEVICE::DeviceManagerImpl::uninit()");
  m_pAudioDeviceEngine->Uninit();
  m_pVideoDeviceEngine->Uninit();
  return true;
}

CameraPermission DeviceManagerImpl::getVideoDeviceAuthorizationStatus() const {
  CameraPermission permission{};
  m_pVideoDeviceEngine->CameraAuthorizedStatus(permission);
  return permission;
}

RecordingPermission DeviceManagerImpl::getRecordingDeviceAuthorizationStatus() const {
  RecordingPermission permission{};
  m_pAudioDeviceEngine->RecordingAuthorizedStatus(&permission);
  return permission;
}

void DeviceManagerImpl::requestVideoDevicePermission(const PermissionCallback& onResult) {
  const auto scope = kLog.Scope();
  permissionRequests().camera.set(onResult);
  m_pVideoDeviceEngine->RequestCameraAccessPermission([](const CameraPermission& permission) {
    const bool granted = permission == CameraPermission::AUTHORIZED;
    if (granted || permission == CameraPermission::DENIED) permissionRequests().camera.call(granted);
  });
}

void DeviceManagerImpl::requestRecordingDevicePermission(const PermissionCallback& onResult) {
  const auto scope = kLog.Scope();
  permissionRequests().recording.set(onResult);
  m_pAudioDeviceEngine->RequestRecordingPermission([](const RecordingPermission& permission) {
    const bool granted = permission == RecordingPermission::kAuthorized;
    if (granted || permission == RecordingPermission::kDenied) permissionRequests().recording.call(granted);
  });
}

}  // namespace HALVORAN_DEVICE
