/*
 * Opens a camera and delivers its pictures to the caller's callbacks from a thread of its own. The
 * pipeline is first pulled on the caller's thread until a picture, an error or the timeout comes,
 * then passes to the delivery thread together with that first picture. Both phases check for
 * errors after each pull. A loss frees the pipeline, is reported once and ends the thread.
 */
#include "platform/camera/include/CameraStream.h"

#include <thread>
#include <utility>

#include "platform/base/include/ThreadName.h"
#include "platform/camera/linux/CameraDirectory.h"
#include "platform/camera/linux/CameraPipeline.h"

namespace platform::camera {
namespace {

using namespace std::chrono_literals;

/// How long a silent camera can delay a stop, or the news that it is gone.
constexpr auto kPullTimeout = 50ms;
constexpr auto kFirstPictureTimeout = 3s;

class PipelineStream final : public CameraStream {
 public:
  PipelineStream(std::string cameraId, std::unique_ptr<CameraPipeline> pipeline)
      : m_cameraId(std::move(cameraId)), m_pipeline(std::move(pipeline)) {}

  /// Starts the delivery unless the camera fails before its first picture.
  std::optional<CameraError> Start(CameraCallbacks callbacks) {
    const auto deadline = std::chrono::steady_clock::now() + kFirstPictureTimeout;
    std::optional<CameraPicture> first;
    // Running out of time is no failure: `first` is then empty and the delivery starts without it.
    while (!first && std::chrono::steady_clock::now() < deadline) {
      first = m_pipeline->NextPicture(kPullTimeout);
      if (auto error = TakeError()) return error;
    }
    // Must be in place before the thread starts, which reads them without a lock.
    m_callbacks = std::move(callbacks);
    m_thread = std::jthread(std::bind_front(&PipelineStream::Deliver, this), std::move(first));
    return std::nullopt;
  }

 private:
  void Deliver(const std::stop_token& stop, std::optional<CameraPicture> picture) {
    SetThreadName("camera-stream");
    for (; !stop.stop_requested(); picture = m_pipeline->NextPicture(kPullTimeout)) {
      if (picture) m_callbacks.onPicture(std::move(*picture));
      if (const auto error = TakeError()) {
        // Frees the camera before the callback hears of the loss. The loop has to end here, since
        // its next step would use the pipeline.
        m_pipeline.reset();
        if (m_callbacks.onLost) m_callbacks.onLost(*error);
        return;
      }
    }
  }

  std::optional<CameraError> TakeError() {
    // An unplugged camera may simply fall silent.
    const uint64_t revision = CameraDirectory::Instance()->Revision();
    // The lookup is skipped while the revision stands still. The first call has no stored revision
    // and so does look, which catches a camera that left during the start. As the revision is read
    // before the lookup, a change in between leads to another one.
    if (std::exchange(m_checkedRevision, revision) != revision && !FindCameraDevice(m_cameraId)) {
      return CameraError{.text = "the camera was unplugged"};
    }
    return m_pipeline->TakeError();
  }

  const std::string m_cameraId;
  std::unique_ptr<CameraPipeline> m_pipeline;
  CameraCallbacks m_callbacks;
  std::optional<uint64_t> m_checkedRevision;
  std::jthread m_thread;  // last, so that it is joined first
};

}  // namespace

std::unique_ptr<CameraStream> StartCamera(const CameraRequest& request, CameraCallbacks callbacks,
                                          CameraError& error) {
  const auto device = FindCameraDevice(request.cameraId);
  if (!device) {
    error = {.text = "there is no such camera"};
    return nullptr;
  }
  auto pipeline = CameraPipeline::Start(device->source.get(), request, error);
  if (!pipeline) return nullptr;
  auto stream = std::make_unique<PipelineStream>(request.cameraId, std::move(pipeline));
  if (auto failure = stream->Start(std::move(callbacks))) {
    error = std::move(*failure);
    return nullptr;
  }
  return stream;
}

}  // namespace platform::camera
