#include "platform/engine-kit/linux/CameraDevices.h"

#include <libyuv/convert.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "platform/base/include/Clock.h"
#include "platform/engine-kit/linux/Picture.h"

namespace platform::engine_kit {
namespace {

using namespace camera;

std::vector<Camera> Cameras() { return ListCameras().value_or(std::vector<Camera>()); }

/// The frame's planes lie in `planes`.
VireoVideoFrameData ToI420(const CameraPicture& picture, std::vector<uint8_t>& planes) {
  const auto [width, height] = picture.size;
  planes.resize(Picture::BytesFor(width, height));
  const PackedPlanes to(planes.data(), width, height);
  libyuv::UYVYToI420(picture.pixels.get(), picture.bytesPerRow, to.y, to.yStride, to.u, to.uvStride, to.v,
                     to.uvStride, width, height);

  VireoVideoFrameData frame = PackedFrame(planes.data(), width, height);
  frame.timestampMs = WallClockMs();
  return frame;
}

}  // namespace

PictureSize ChooseSize(std::span<const PictureSize> formats, PictureSize wanted) {
  const auto drawbacks = [&](PictureSize size) {
    const int64_t width = size.width;
    const int64_t height = size.height;
    const bool tooSmall = width < wanted.width || height < wanted.height;
    const bool otherShape = width * wanted.height != height * wanted.width;
    return std::tuple(tooSmall, !tooSmall && otherShape,
                      std::abs(width * height - int64_t{wanted.width} * wanted.height));
  };
  return formats.empty() ? wanted : std::ranges::min(formats, {}, drawbacks);
}

CameraDevices::CameraDevices(FrameHandler onFrame, std::function<void()> onChoice)
    : m_onFrame(std::move(onFrame)), m_onChoice(std::move(onChoice)) {}

VireoDeviceCollection CameraDevices::enumerateVideoDevices() {
  VireoDeviceCollection devices;
  for (const Camera& camera : Cameras()) devices.push_back({camera.name, camera.id});
  return devices;
}

int CameraDevices::getDevice(std::string& deviceId) {
  const auto camera = Current();
  if (!camera) return kVireoNoSuchDevice;
  deviceId = camera->id;
  return kVireoOk;
}

int CameraDevices::setDevice(const std::string& deviceId) {
  if (!deviceId.empty() && !FindCamera(deviceId)) return kVireoNoSuchDevice;
  {
    const std::scoped_lock lock(m_mutex);
    m_choice = deviceId.empty() ? std::nullopt : std::optional(deviceId);
  }
  m_onChoice();
  return kVireoOk;
}

int CameraDevices::Capture(const std::optional<CameraFormat>& format) {
  const auto camera = format ? Current() : std::nullopt;
  if (!camera) {
    m_stream.reset();
    return kVireoNoSuchDevice;
  }
  const CameraRequest request{camera->id,
                              ChooseSize(camera->formats.value_or(std::vector<PictureSize>()), format->size),
                              format->frameRate};
  const auto fields = [](const CameraRequest& r) { return std::tie(r.cameraId, r.size, r.maxFps); };
  if (!m_stream || m_lost || fields(request) != fields(m_request)) Start(request);
  return m_stream ? kVireoOk : kVireoFailed;
}

std::optional<Camera> CameraDevices::Current() {
  std::unique_lock lock(m_mutex);
  const std::optional<std::string> choice = m_choice;
  lock.unlock();

  if (choice) return FindCamera(*choice);
  const std::vector<Camera> cameras = Cameras();
  return cameras.empty() ? std::nullopt : std::optional(cameras.front());
}

void CameraDevices::Start(const CameraRequest& request) {
  m_stream.reset();
  m_lost = false;
  m_request = request;
  CameraCallbacks callbacks{
      .onPicture = [this, planes = std::vector<uint8_t>()](
                       const CameraPicture& picture) mutable { m_onFrame(ToI420(picture, planes)); },
      .onLost = [this](const CameraError&) { m_lost = true; },
  };
  CameraError error;
  m_stream = StartCamera(request, std::move(callbacks), error);
}

}  // namespace platform::engine_kit
