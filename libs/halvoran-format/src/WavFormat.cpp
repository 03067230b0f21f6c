/*
 * Creates the shared logger with the caller's folder and version.
 */
#include "libs/halvoran-format/src/WavFormat.h"

#include "libs/halvoran-format/src/Log.h"

namespace HALVORAN_FORMAT {

void WavForamt::setLogPath(const std::string& logDir, const int& logVersion) {
  kLog.Create(logVersion, logDir);
}

}  // namespace HALVORAN_FORMAT
