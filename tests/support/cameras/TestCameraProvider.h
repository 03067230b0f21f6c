#pragma once

/// Brings every provider of test cameras in this process up to date with the folder, without waiting for it
/// to notice by itself.
void RescanTestCameras();
