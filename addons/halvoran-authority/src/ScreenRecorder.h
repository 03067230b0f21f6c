#pragma once

namespace HALVORAN_AUTHORITY::ScreenRecorder {

/// Whether this process can picture the screen.
bool canRecordScreen();

}  // namespace HALVORAN_AUTHORITY::ScreenRecorder
