#pragma once

#include <gst/gst.h>

#include <filesystem>

/// Makes the camera that a key file describes; `TestCameras.h` explains the keys.
/// Answers a floating reference, or null if the file is gone.
GstDevice* NewTestCameraDevice(const std::filesystem::path& file);
