#include "addons/halvoran-remotecontrol/src/FakeMessageClientWriter.h"

#include <fcntl.h>

#include "addons/halvoran-remotecontrol/src/CaptureFile.h"
#include "addons/halvoran-remotecontrol/src/Log.h"
#include "libs/halvoran-common/src/FileUtil.h"
#include "platform/base/include/Clock.h"
#include "platform/base/include/OwnFolder.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTECONTROL {

int FakeMessageClientWriter::Init() {
  platform::main_queue::RequireMainThread();
  if (Path().empty()) {
    kLog.Error("File URL is invalid");
    return -1;
  }
  m_keyClock.reset();
  m_mouseClock.reset();
  m_failed = false;
  HALVORAN_COMMON::FileUtil::DeleteFile(Path());
  return Open(platform::OpenOwnFileIn(Path(), O_WRONLY | O_CREAT | O_EXCL), "wb");
}

int FakeMessageClientWriter::UnInit() {
  platform::main_queue::RequireMainThread();
  const int closed = Close();
  if (closed == 0 && m_failed) {
    kLog.Error("File write failed");
    return -1;
  }
  return closed;
}

template <typename Event>
int FakeMessageClientWriter::Append(std::optional<int64_t>& previousMs, const Event& event) {
  std::FILE* stream = Stream();
  if (!stream) return -1;
  const int32_t delayMs = previousMs ? static_cast<int32_t>(platform::WallClockMs() - *previousMs) : 0;
  // The stream's buffer may take the record now and fail to write it out only later, at the close.
  if (!WriteRecord(stream, delayMs, event)) m_failed = true;
  previousMs = platform::WallClockMs();
  return 0;
}

int FakeMessageClientWriter::HandleKeyEvent(const KeyEvent& event) {
  platform::main_queue::RequireMainThread();
  return Append(m_keyClock, event);
}

int FakeMessageClientWriter::HandleMouseEvent(const MouseEvent& event) {
  platform::main_queue::RequireMainThread();
  return Append(m_mouseClock, event);
}

}  // namespace HALVORAN_REMOTECONTROL
