#include "platform/camera/linux/CameraPipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <algorithm>

#include "platform/camera/linux/CameraFormats.h"

namespace platform::camera {
namespace {

/// Everything behind the camera. Caps that the camera cannot meet would stall it without an error,
/// so the converters come before ours.
std::string DescribePipeline(const CameraRequest& request, bool isJpeg) {
  std::string output = "video/x-raw,format=UYVY,colorimetry=bt601,pixel-aspect-ratio=1/1";
  if (request.size.width > 0 && request.size.height > 0) {
    output +=
        ",width=" + std::to_string(request.size.width) + ",height=" + std::to_string(request.size.height);
  }
  // Scaled as UYVY, an odd row gets a wrong colour in its last pixel.
  const char* scaler =
      request.size.width % 2 == 0 ? "videoscale" : "video/x-raw,format=Y444 ! videoscale ! videoconvert";
  return std::string("capsfilter name=format ! ") + (isJpeg ? "jpegdec ! " : "") + "videoconvert ! " +
         scaler + " ! " + output +
         " ! appsink name=sink sync=false drop=true max-buffers=2 enable-last-sample=false wait-on-eos=false";
}

GstPtr<GstElement> Child(GstElement* pipeline, const char* name) {
  return GstPtr<GstElement>(gst_bin_get_by_name(GST_BIN(pipeline), name));
}

/// Drops what leaves `element` beyond `maxFps`, before any work is spent on it. It goes by the time of
/// arrival, since not every camera stamps its pictures.
void LimitRate(GstElement* element, int maxFps) {
  struct Limit {
    gint64 intervalUs;
    gint64 dueUs = 0;
  };
  const auto onPicture = [](GstPad*, GstPadProbeInfo*, gpointer data) {
    auto& [intervalUs, dueUs] = *static_cast<Limit*>(data);
    const gint64 nowUs = g_get_monotonic_time();
    if (nowUs < dueUs) return GST_PAD_PROBE_DROP;
    // A late picture lets the next one come early, so jitter costs nothing; a pause earns no burst.
    dueUs = std::max(dueUs + intervalUs, nowUs + intervalUs / 4);
    return GST_PAD_PROBE_OK;
  };
  const GstPtr<GstPad> pad(gst_element_get_static_pad(element, "src"));
  gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, onPicture,
                    new Limit{G_USEC_PER_SEC / std::max(maxFps, 1)},
                    [](gpointer limit) { delete static_cast<Limit*>(limit); });
}

bool ConnectCamera(GstElement* pipeline, GstDevice* camera, GstCaps* format, int maxFps) {
  GstElement* source = gst_device_create_element(camera, nullptr);
  if (!source) return false;
  // PipeWire unmaps its buffers when a camera leaves, even those that our caller still reads.
  if (HasProperty(source, "always-copy")) g_object_set(source, "always-copy", TRUE, nullptr);
  const auto filter = Child(pipeline, "format");
  g_object_set(filter.get(), "caps", format, nullptr);
  LimitRate(filter.get(), maxFps);
  return gst_bin_add(GST_BIN(pipeline), source) && gst_element_link(source, filter.get());
}

CameraError TakeOver(GError* error) {
  const GstPtr<GError> owned(error);
  return {owned->code, owned->message};
}

std::optional<CameraPicture> MapPicture(GstSample* sample) {
  GstVideoInfo info;
  GstVideoFrame frame;
  if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
      !gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
    return std::nullopt;
  }
  return CameraPicture{
      .pixels = {static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                 [frame](const uint8_t*) mutable { gst_video_frame_unmap(&frame); }},
      .size = {GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame)},
      .bytesPerRow = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0),
  };
}

}  // namespace

std::unique_ptr<CameraPipeline> CameraPipeline::Start(GstDevice* camera, const CameraRequest& request,
                                                      CameraError& error) {
  const GstPtr<GstCaps> offered(gst_device_get_caps(camera));
  const auto format = offered ? ChooseFormat(offered.get(), request.size, request.maxFps) : nullptr;
  if (!format) {
    error = {.text = "the camera has no format that can be decoded"};
    return nullptr;
  }

  // The buses' and clocks' descriptors are made now; the buffer pools' in the pipeline's threads, before its
  // first picture.
  auto sweep = std::make_unique<NewDescriptorsCloseOnExec>();
  GError* parseError = nullptr;
  GstElement* elements = gst_parse_launch_full(DescribePipeline(request, IsJpeg(format.get())).c_str(),
                                               nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &parseError);
  if (!elements) {
    error = TakeOver(parseError);
    return nullptr;
  }

  auto pipeline =
      std::make_unique<CameraPipeline>(GstPtr<GstElement>(GST_ELEMENT(gst_object_ref_sink(elements))));
  if (!ConnectCamera(elements, camera, format.get(), request.maxFps) ||
      gst_element_set_state(elements, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    error = pipeline->TakeError().value_or(CameraError{.text = "the camera cannot be opened"});
    return nullptr;
  }
  sweep->Sweep();
  pipeline->m_sweep = std::move(sweep);
  return pipeline;
}

CameraPipeline::CameraPipeline(GstPtr<GstElement> pipeline)
    : m_pipeline(std::move(pipeline)),
      m_sink(Child(m_pipeline.get(), "sink")),
      m_bus(gst_element_get_bus(m_pipeline.get())) {}

CameraPipeline::~CameraPipeline() { gst_element_set_state(m_pipeline.get(), GST_STATE_NULL); }

std::optional<CameraPicture> CameraPipeline::NextPicture(std::chrono::milliseconds timeout) {
  const GstPtr<GstSample> sample(
      gst_app_sink_try_pull_sample(GST_APP_SINK(m_sink.get()), timeout.count() * GST_MSECOND));
  if (sample) m_sweep.reset();
  return sample ? MapPicture(sample.get()) : std::nullopt;
}

std::optional<CameraError> CameraPipeline::TakeError() {
  // Asked first, since a camera that fails posts its error and then ends the stream.
  const bool hasEnded = gst_app_sink_is_eos(GST_APP_SINK(m_sink.get()));
  const GstPtr<GstMessage> message(gst_bus_pop_filtered(m_bus.get(), GST_MESSAGE_ERROR));
  if (!message) return hasEnded ? std::optional(CameraError{.text = "the camera has stopped"}) : std::nullopt;
  GError* error = nullptr;
  gst_message_parse_error(message.get(), &error, nullptr);
  return TakeOver(error);
}

}  // namespace platform::camera
