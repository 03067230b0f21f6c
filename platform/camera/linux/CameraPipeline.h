#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/base/include/CloseOnExec.h"
#include "platform/camera/include/CameraStream.h"
#include "platform/camera/linux/GstHandles.h"

namespace platform::camera {

/// Turns a camera's own format into UYVY of the requested size and rate. One thread at a time uses it.
class CameraPipeline {
 public:
  /// Null on failure, with the reason in `error`.
  static std::unique_ptr<CameraPipeline> Start(GstDevice* camera, const CameraRequest& request,
                                               CameraError& error);

  explicit CameraPipeline(GstPtr<GstElement> pipeline);
  ~CameraPipeline();

  std::optional<CameraPicture> NextPicture(std::chrono::milliseconds timeout);

  /// What has ended the flow of pictures, if anything has.
  std::optional<CameraError> TakeError();

 private:
  GstPtr<GstElement> m_pipeline;
  GstPtr<GstElement> m_sink;
  GstPtr<GstBus> m_bus;
  /// Until the first picture.
  std::unique_ptr<NewDescriptorsCloseOnExec> m_sweep;
};

}  // namespace platform::camera
