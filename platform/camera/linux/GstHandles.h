/*
 * Lets std::unique_ptr own GLib and GStreamer objects through one stateless deleter, whose
 * overloads pick the matching release function by pointer type at compile time.
 */
#pragma once

#include <gst/gst.h>

#include <memory>

namespace platform::camera {

// A type without an overload here fails to compile as a GstPtr. Null never gets this far, since
// unique_ptr skips its deleter then.
struct GstRelease {
  void operator()(gchar* text) const { g_free(text); }
  void operator()(GError* error) const { g_error_free(error); }
  void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
  void operator()(GstMessage* message) const { gst_message_unref(message); }
  void operator()(GstSample* sample) const { gst_sample_unref(sample); }
  void operator()(GstStructure* structure) const { gst_structure_free(structure); }
  void operator()(GstBus* bus) const { gst_object_unref(bus); }
  void operator()(GstDevice* device) const { gst_object_unref(device); }
  void operator()(GstDeviceProvider* provider) const { gst_object_unref(provider); }
  void operator()(GstElement* element) const { gst_object_unref(element); }
  void operator()(GstPad* pad) const { gst_object_unref(pad); }
  void operator()(GstPluginFeature* feature) const { gst_object_unref(feature); }
};

/// Owns one reference to a GStreamer object.
template <typename T>
using GstPtr = std::unique_ptr<T, GstRelease>;

// Asks the object's runtime class, not its static type. `object` must be a live GObject, because
// its class pointer is read unchecked.
inline bool HasProperty(gpointer object, const char* name) {
  return g_object_class_find_property(G_OBJECT_GET_CLASS(object), name) != nullptr;
}

}  // namespace platform::camera
