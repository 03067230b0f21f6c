#include "addons/halvoran-remotecontrol/src/FakeMessage.h"

#include <tuple>

#include "addons/halvoran-remotecontrol/src/Log.h"
#include "libs/halvoran-common/src/FileUtil.h"

namespace HALVORAN_REMOTECONTROL {

std::string CaptureFilePath() {
  return HALVORAN_COMMON::FileUtil::GenerateTempFileWithFixedName("RemoteControlInputEvents.capture");
}

int FakeMessage::Open(platform::UniqueFd file, const char* mode) {
  m_stream.reset(file ? fdopen(file.Get(), mode) : nullptr);
  if (!m_stream) {
    kLog.Error("File open failed");
    return -1;
  }
  std::ignore = file.Release();  // the stream closes it
  return 0;
}

std::FILE* FakeMessage::Stream() const {
  if (!m_stream) kLog.Error("FILE* is NULL");
  return m_stream.get();
}

int FakeMessage::Close() {
  if (!Stream()) return -1;
  if (std::fclose(m_stream.release()) != 0) {
    kLog.Error("File write failed");
    return -1;
  }
  return 0;
}

}  // namespace HALVORAN_REMOTECONTROL
