#include "addons/halvoran-remotecontrol/src/FakeMessageClientWriter.h"

#include "addons/halvoran-remotecontrol/src/CaptureFile.h"
#include "addons/halvoran-remotecontrol/src/Log.h"
#include "libs/halvoran-common/src/FileUtil.h"
#include "platform/base/include/Clock.h"

namespace HALVORAN_REMOTECONTROL {
namespace {

namespace FileUtil = HALVORAN_COMMON::FileUtil;

template <typename Event>
int Append(std::FILE* stream, const Event& event) {
  // One for each type of record. It is the process's, and so runs on from one capture into the next.
  static constinit std::optional<int64_t> previousMs;

  if (!stream) return -1;
  WriteRecord(stream, previousMs ? static_cast<int32_t>(platform::WallClockMs() - *previousMs) : 0, event);
  previousMs = platform::WallClockMs();
  return 0;
}

}  // namespace

int FakeMessageClientWriter::Init() {
  if (Path().empty()) {
    kLog.Error("File URL is invalid");
    return -1;
  }
  FileUtil::DeleteFile(Path());
  return Open(FileUtil::CreatePrivateFile(Path()), "wb");
}

int FakeMessageClientWriter::HandleKeyEvent(const KeyEvent& event) { return Append(Stream(), event); }

int FakeMessageClientWriter::HandleMouseEvent(const MouseEvent& event) { return Append(Stream(), event); }

}  // namespace HALVORAN_REMOTECONTROL
