#pragma once

#include <cstdio>
#include <string>

#include "platform/base/include/Owned.h"
#include "platform/base/include/UniqueFd.h"

namespace HALVORAN_REMOTECONTROL {

/// Where client and host meet: a file in the user's home folder.
std::string CaptureFilePath();

/// What both ends of the loop-back channel have: the capture file, open or not.
class FakeMessage {
 protected:
  explicit FakeMessage(std::string path) : m_path(std::move(path)) {}
  ~FakeMessage() = default;

  const std::string& Path() const { return m_path; }

  /// Makes a stream of `file`, which may have failed to open. 0, or -1 after an error line.
  int Open(platform::UniqueFd file, const char* mode);

  /// Null after an error line when the file is not open.
  std::FILE* Stream() const;

  /// 0, or -1 after an error line when it was not open or its last bytes could not be written.
  int Close();

 private:
  const std::string m_path;
  platform::Owned<std::FILE, &std::fclose> m_stream;
};

}  // namespace HALVORAN_REMOTECONTROL
