/*
 * Turns a GStreamer device into a `CameraDevice`: its id, name, transport and format sizes, plus
 * the source that opens it. Hardware details come from the video node where a path to one is
 * given, and otherwise from the device's properties. They then feed both the id and the transport.
 */
#include "platform/camera/linux/CameraDevice.h"

#include <initializer_list>

#include "platform/camera/linux/CameraFormats.h"
#include "platform/camera/linux/VideoNodes.h"

namespace platform::camera {
namespace {

/// The first of `keys` that is set: the Video4Linux and PipeWire providers name things differently.
std::string Property(const GstStructure* properties, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (const char* value = properties ? gst_structure_get_string(properties, key) : nullptr) return value;
  }
  return {};
}

std::string WithoutHexPrefix(const std::string& number) {
  return number.starts_with("0x") ? number.substr(2) : number;
}

CameraHardware DescribeHardware(const GstStructure* properties) {
  const std::string node = Property(properties, {"api.v4l2.path", "device.path"});
  if (!node.empty()) return DescribeVideoNode(node);
  CameraHardware hardware{
      .vendorId = WithoutHexPrefix(Property(properties, {"device.vendor.id"})),
      .productId = WithoutHexPrefix(Property(properties, {"device.product.id"})),
      .serial = Property(properties, {"device.serial"}),
      .isBuiltin = Property(properties, {"device.form-factor"}) == "internal",
  };
  // A source that no driver stands behind is fed by some program.
  hardware.isVirtual = Property(properties, {"device.api"}).empty();
  return hardware;
}

std::string MakeId(std::string place, const CameraHardware& hardware) {
  // The two numbers are joined before the test, so a camera without them adds no dash: "usb-1",
  // "12ab", "34cd" and "S7" give "usb-1-12ab34cd-S7", and without the numbers "usb-1-S7".
  for (const std::string& part : {hardware.vendorId + hardware.productId, hardware.serial}) {
    if (!part.empty()) place += '-' + part;
  }
  return place;
}

CameraTransport TransportOf(const CameraHardware& hardware) {
  // Tested first, so a virtual source stays virtual even if it claims to be built in.
  if (hardware.isVirtual) return CameraTransport::kVirtual;
  return hardware.isBuiltin ? CameraTransport::kBuiltin : CameraTransport::kExternal;
}

}  // namespace

CameraDevice DescribeDevice(GstPtr<GstDevice> source) {
  const GstPtr<GstStructure> properties(gst_device_get_properties(source.get()));
  const GstPtr<gchar> displayName(gst_device_get_display_name(source.get()));
  const GstPtr<GstCaps> offered(gst_device_get_caps(source.get()));

  const std::string name = displayName ? displayName.get() : "";
  // The node path comes last, since its number can change when a camera is plugged in again, and
  // the id would change with it.
  const std::string place = Property(properties.get(), {"node.name", "device.bus_path", "device.path"});
  const CameraHardware hardware = DescribeHardware(properties.get());
  // Without caps there is no format list, while caps without a decodable format give an empty one.
  return {
      .camera = {.id = MakeId(place.empty() ? name : place, hardware),
                 .name = name,
                 .transport = TransportOf(hardware),
                 .formats = offered ? std::optional(FormatSizes(offered.get())) : std::nullopt},
      .source = std::move(source),
      .exclusiveNode = Property(properties.get(), {"device.path"}),
  };
}

}  // namespace platform::camera
