#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "platform/camera/include/CameraStream.h"
#include "platform/engine-kit/include/VireoDeviceManagers.h"
#include "platform/engine-kit/include/VireoTypes.h"

namespace platform::engine_kit {

struct CameraFormat {
  camera::PictureSize size;
  int frameRate = 0;

  bool operator==(const CameraFormat&) const = default;
};

/// The camera's own size from which `wanted` is best made: large enough, then of the same shape,
/// then as near as possible.
camera::PictureSize ChooseSize(std::span<const camera::PictureSize> formats, camera::PictureSize wanted);

/// The choice of a camera, and its capture.
class CameraDevices final : public VireoVideoDeviceManager {
 public:
  using FrameHandler = std::function<void(const VireoVideoFrameData&)>;

  /// `onFrame` is called on the camera's thread, `onChoice` on the thread that chooses.
  CameraDevices(FrameHandler onFrame, std::function<void()> onChoice);

  VireoDeviceCollection enumerateVideoDevices() override;
  int getDevice(std::string& deviceId) override;
  int setDevice(const std::string& deviceId) override;

  /// Brings the capture in line with `format` and the choice; no format stops it. For one thread.
  /// Answers `kVireoOk` while it runs, and `kVireoFailed` for a camera that does not start.
  int Capture(const std::optional<CameraFormat>& format);

 private:
  std::optional<camera::Camera> Current();
  void Start(const camera::CameraRequest& request);

  const FrameHandler m_onFrame;
  const std::function<void()> m_onChoice;

  std::mutex m_mutex;                   // guards the choice
  std::optional<std::string> m_choice;  // none: the first camera

  camera::CameraRequest m_request;
  std::atomic<bool> m_lost = false;
  std::unique_ptr<camera::CameraStream> m_stream;
};

}  // namespace platform::engine_kit
