#include "addons/halvoran-authority/src/ScreenRecorder.h"

#include "addons/halvoran-authority/src/Log.h"
#include "platform/desktop/include/Images.h"

namespace HALVORAN_AUTHORITY::ScreenRecorder {

bool canRecordScreen() {
  kLog.Info("macos version >= 10.15");
  const bool canRecord = platform::desktop::CanCaptureDisplays();
  kLog.Info("canRecord:{}", canRecord);
  return canRecord;
}

}  // namespace HALVORAN_AUTHORITY::ScreenRecorder
