#pragma once

#include "libs/halvoran-log/src/IHalvoranLogImpl.h"
#include "libs/halvoran-log/src/NameTable.h"

namespace HALVORAN_LOG {

/// The remote logger: hands each line to the log store. The store keeps one series of files per process,
/// named after the first logger that any deliverable created.
class HalvoranPennonLog final : public IHalvoranLogImpl {
 public:
  int CreateLogger(const std::string& path, const std::string& fileName, const std::string& logName) override;
  void WriteLog(std::string_view logName, int level, std::string_view message) override;

 private:
  int initClient(const std::string& folder, std::string_view fileName, std::string_view logName);

  /// Hands one line to the store as a record of `logName`.
  void writeFile(std::string_view logName, int level, std::string_view message);

  NameTable<std::string> m_processNames;
};

}  // namespace HALVORAN_LOG
