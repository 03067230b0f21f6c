/*
 * Turns a key file into a GStreamer device whose pictures a test can recognise. Caps and
 * properties are worked out from the keys and given to the new object, and the fields that steer
 * its stream are set afterwards. When the device is asked for an element, `CreateElement` builds a
 * bin around a `videotestsrc` and puts a probe on that source. The probe looks at the device for
 * each buffer and then paints it, drops it or reports an error, so unplugging also affects a
 * stream that is already running.
 */
#include "tests/support/cameras/TestCameraDevice.h"

#include <gst/video/video.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// `parent` has to stay first, because GObject uses one pointer for the object and its base.
struct TestCamera {
  GstDevice parent;
  guint8 grey;
  bool isJpeg;
  bool isBroken;
};

struct TestCameraClass {
  GstDeviceClass parent;
};

G_DEFINE_TYPE(TestCamera, test_camera, GST_TYPE_DEVICE)

/// Red and green above, blue and the camera's own grey below.
void PaintQuadrants(GstVideoFrame& frame, guint8 grey) {
  using Yuy2Pair = std::array<guint8, 4>;
  // YUY2 stores two pixels as Y U Y V, so 81, 90, 81, 240 is two pixels of Y 81, U 90, V 240.
  const Yuy2Pair colours[2][2] = {{{81, 90, 81, 240}, {145, 54, 145, 34}},
                                  {{41, 240, 41, 110}, {grey, 128, grey, 128}}};
  // Rounded up, as an odd width still needs a whole last pair: 5 pixels take 3.
  const int pairs = (GST_VIDEO_FRAME_WIDTH(&frame) + 1) / 2;
  const int rows = GST_VIDEO_FRAME_HEIGHT(&frame);
  const ptrdiff_t stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
  auto* row = static_cast<guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
  for (int y = 0; y < rows; ++y, row += stride) {
    // Only the first row of each half is painted, and the others copy the row above. Of 480 rows,
    // 0 and 240 are painted, which is why `y != 0` is enough below to pick the lower colours.
    if (y != 0 && y != rows / 2) {
      std::memcpy(row, row - stride, pairs * sizeof(Yuy2Pair));
      continue;
    }
    for (int x = 0; x < pairs; ++x) {
      std::memcpy(row + x * sizeof(Yuy2Pair), colours[y != 0][x >= pairs / 2].data(), sizeof(Yuy2Pair));
    }
  }
}

GstPadProbeReturn OnPicture(GstPad* pad, GstPadProbeInfo* probe, gpointer device) {
  const auto* camera = static_cast<TestCamera*>(device);
  if (camera->isBroken) {
    GST_ELEMENT_ERROR(GST_PAD_PARENT(pad), RESOURCE, BUSY, ("The test camera is broken."), (nullptr));
    return GST_PAD_PROBE_DROP;
  }
  // Unplugged, it falls silent without an error, as PipeWire's cameras do.
  g_autoptr(GstObject) provider = gst_object_get_parent(GST_OBJECT(device));
  // The provider is the device's parent only while the device is plugged in.
  if (!provider) return GST_PAD_PROBE_DROP;

  g_autoptr(GstCaps) caps = gst_pad_get_current_caps(pad);
  // This may give up the old buffer and return a copy, so the probe must be handed the result.
  GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(probe));
  GST_PAD_PROBE_INFO_DATA(probe) = buffer;
  GstVideoInfo info;
  GstVideoFrame frame;
  if (gst_video_info_from_caps(&info, caps) && gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE)) {
    PaintQuadrants(frame, camera->grey);
    gst_video_frame_unmap(&frame);
  }
  return GST_PAD_PROBE_OK;
}

GstElement* CreateElement(GstDevice* device, const gchar*) {
  std::string description =
      "videotestsrc name=sensor is-live=true pattern=black ! "
      "capsfilter caps=video/x-raw,format=YUY2,colorimetry=bt601,pixel-aspect-ratio=1/1";
  // The probe sits on the sensor, ahead of the encoder, so `PaintQuadrants` gets YUY2 for JPEG
  // cameras as well.
  if (reinterpret_cast<TestCamera*>(device)->isJpeg) {
    description += " ! videoconvert ! video/x-raw,format=I420,colorimetry=1:4:0:0 ! jpegenc";
  }
  // `true` gives the bin a ghost pad for the unlinked end, so that it links like a single source
  // element.
  GstElement* source = gst_parse_bin_from_description(description.c_str(), true, nullptr);
  g_autoptr(GstElement) sensor = gst_bin_get_by_name(GST_BIN(source), "sensor");
  g_autoptr(GstPad) pad = gst_element_get_static_pad(sensor, "src");
  // The probe owns a reference to the device and drops it when it goes, so the device outlives its
  // unplugging while a stream still uses it.
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &OnPicture, gst_object_ref(device), &gst_object_unref);
  return source;
}

void test_camera_class_init(TestCameraClass* type) { type->parent.create_element = &CreateElement; }

void test_camera_init(TestCamera*) {}

// A missing key and an empty one both give the fallback.
std::string Value(GKeyFile* keys, const char* key, const char* fallback = "") {
  const g_autofree gchar* value = g_key_file_get_string(keys, "camera", key, nullptr);
  return value && *value ? value : fallback;
}

GstCaps* Formats(const std::string& sizes, bool isJpeg) {
  GstCaps* caps = gst_caps_new_empty();
  std::istringstream list(sizes);
  int width = 0;
  int height = 0;
  // For "640x480 1280x720", `times` swallows the "x" and the loop runs twice. It stops at the end
  // of the list or at the first entry that does not parse.
  for (char times = 0; list >> width >> times >> height;) {
    GstStructure* format = gst_structure_new_from_string(isJpeg ? "image/jpeg" : "video/x-raw,format=YUY2");
    gst_structure_set(format, "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, "framerate",
                      GST_TYPE_FRACTION, 30, 1, nullptr);
    // The caps take ownership of `format`, so it is not freed here.
    gst_caps_append_structure(caps, format);
  }
  return caps;
}

GstStructure* Properties(GKeyFile* keys) {
  GstStructure* properties = gst_structure_new_empty("test-camera");
  const auto set = [&](const char* name, const std::string& value) {
    // An empty value leaves the property out altogether; a virtual camera thus has no
    // "device.api".
    if (!value.empty()) gst_structure_set(properties, name, G_TYPE_STRING, value.c_str(), nullptr);
  };
  const std::string kind = Value(keys, "kind");
  set("node.name", Value(keys, "id"));
  set("device.api", kind == "virtual" ? "" : "test");
  set("device.form-factor", kind == "builtin" ? "internal" : "");
  set("device.path", Value(keys, "node"));
  set("device.serial", Value(keys, "serial"));
  // The key holds both ids in a row: "12345678" becomes "0x1234" and "0x5678".
  if (const std::string usb = Value(keys, "usb"); !usb.empty()) {
    set("device.vendor.id", "0x" + usb.substr(0, 4));
    set("device.product.id", "0x" + usb.substr(4));
  }
  return properties;
}

}  // namespace

GstDevice* NewTestCameraDevice(const std::filesystem::path& file) {
  g_autoptr(GKeyFile) keys = g_key_file_new();
  if (!g_key_file_load_from_file(keys, file.c_str(), G_KEY_FILE_NONE, nullptr)) return nullptr;
  const std::string kind = Value(keys, "kind");
  const std::string name = Value(keys, "name", "Test Camera");
  g_autoptr(GstCaps) caps = Formats(Value(keys, "sizes", "640x480 1280x720"), kind == "jpeg");
  g_autoptr(GstStructure) properties = Properties(keys);

  auto* camera = static_cast<TestCamera*>(g_object_new(test_camera_get_type(), "display-name", name.c_str(),
                                                       "device-class", "Video/Source", "caps", caps,
                                                       "properties", properties, nullptr));
  // These fields are set before the caller can add the device to a provider, so no stream sees
  // them unset.
  camera->grey = static_cast<guint8>(std::stoi(Value(keys, "grey", "200")));
  camera->isJpeg = kind == "jpeg";
  camera->isBroken = kind == "broken";
  return &camera->parent;
}
