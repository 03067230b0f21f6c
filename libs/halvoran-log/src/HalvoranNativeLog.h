#pragma once

#include "libs/halvoran-log/src/IHalvoranLogImpl.h"

namespace HALVORAN_LOG {

/// The file logger: one text file per file name and local date. Lines of level info and above are flushed as
/// they are written, debug lines within two seconds or when a fatal signal arrives, and trace lines are
/// dropped.
class HalvoranLogger final : public IHalvoranLogImpl {
 public:
  /// Installs the handler that flushes on a fatal signal, and starts the periodic flush.
  HalvoranLogger();

  /// `fileName` may lead into a subfolder of `path`.
  int CreateLogger(const std::string& path, const std::string& fileName, const std::string& logName) override;
  void WriteLog(std::string_view logName, int level, std::string_view message) override;
};

}  // namespace HALVORAN_LOG
