/*
 * Runs one camera session: checks the requested format, finds the camera by its id, and starts a
 * stream that feeds the picture callback. The session lives in m_captureSession, and destroying
 * the object ends it. Refusals and camera errors are logged or returned as false.
 */
#include "libs/halvoran-video/src/VideoCaptureMacImpl.h"

#include "libs/halvoran-video/src/Log.h"
#include "libs/halvoran-video/src/VideoDeviceInfo.h"

namespace HALVORAN_VIDEO {
namespace {

constexpr uint32_t kMaxFps = 60;
constexpr uint64_t kMaxSide = 4000;
constexpr int kDefaultFps = 24;

// The cast also catches negative rates: -1 becomes 4294967295, which is above 60. Zero passes for
// the rate and for the sides. The sides are checked one by one, so 4000x4000 is accepted and
// 4001x1 is not.
bool isCapabilityValid(const VideoCaptureCapability& capability) {
  return static_cast<uint32_t>(capability.maxFPS) <= kMaxFps && capability.width <= kMaxSide &&
         capability.height <= kMaxSide;
}

// Logs and does no more. The session pointer stays set, so to its owner the capture still runs
// until it is stopped.
void onVideoError(const platform::camera::CameraError& error) {
  kLog.Warning("onVideoError:{} {}", error.code, error.text);
}

}  // namespace

VideoCaptureMacImpl::VideoCaptureMacImpl(PictureCallback onFrameCallback)
    : m_onFrameCallback(std::move(onFrameCallback)) {}

VideoCaptureMacImpl::~VideoCaptureMacImpl() {
  // There is no session if the start was refused or failed, and then there is no stop to log.
  if (!m_captureSession) return;
  const auto scope = kLog.Scope("-[VideoCaptureMacImpl stopCapture]");
  // A start returns only once the camera runs, so no change is under way to wait for, and the stop is over
  // when the camera has stopped.
  kLog.Info("VideoCaptureMacImpl::stopCapture waitForCaptureChangeToFinish begin");
  kLog.Info("VideoCaptureMacImpl::stopCapture waitForCaptureChangeToFinish end");
  kLog.Info("VideoCaptureMacImpl::stopCaptureInBackground AVCaptureSession stopRunning start");
  // Destroying the stream is what stops the camera, so the two messages around this line bracket
  // the real stop.
  m_captureSession.reset();
  kLog.Info("VideoCaptureMacImpl::stopCaptureInBackground AVCaptureSession stopRunning end");
  kLog.Info("VideoCaptureMacImpl::stopCaptureInBackground signalCaptureChangeEnd start");
  kLog.Info("VideoCaptureMacImpl::stopCaptureInBackground signalCaptureChangeEnd end");
}

bool VideoCaptureMacImpl::startCaptureWithCapability(const std::string& deviceId,
                                                     const VideoCaptureCapability& capability) {
  const auto scope = kLog.Scope("-[VideoCaptureMacImpl startCaptureWithCapability:]");
  if (!isCapabilityValid(capability)) return false;
  kLog.Info("pixelFormatType:{}", capability.videoType);
  // 0 stands for an unset rate and is replaced only after the check, which lets it through.
  const int fps = capability.maxFPS == 0 ? kDefaultFps : capability.maxFPS;
  kLog.Debug("fps:{}", fps);

  // With no cameras present the lookup by id is skipped, and the result is the same as for an
  // unknown id.
  const std::optional<platform::camera::Camera> camera =
      VideoDeviceInfo::getDeviceCount() > 0 ? VideoDeviceInfo::getCaptureDeviceByUniqueId(deviceId)
                                            : std::nullopt;
  if (!camera) return false;

  // A rate of 0 asks for 25 here, and 60 asks for 61. The limit was applied to the caller's value,
  // before the spare one was added.
  const platform::camera::CameraRequest request{
      .cameraId = camera->id,
      .size = {static_cast<int>(capability.width), static_cast<int>(capability.height)},
      .maxFps = fps + 1,  // One to spare, so that a camera that runs at the rate loses no picture.
  };
  platform::camera::CameraError error;
  m_captureSession = platform::camera::StartCamera(request, {m_onFrameCallback, &onVideoError}, error);
  if (!m_captureSession) kLog.Warning("deviceInputWithDevice error: {} {}", error.code, error.text);
  return m_captureSession != nullptr;
}

}  // namespace HALVORAN_VIDEO
