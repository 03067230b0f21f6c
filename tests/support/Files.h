#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/// A fresh private folder, removed with its contents when the object goes. A logger of the process makes its
/// folder again at its next line, which may come later, as late as the exit: what is then there again is
/// removed once more at the exit, after the loggers that were made after the first folder have written out.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

/// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

/// Creates or replaces a file, and the folders that lead to it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

/// The sorted names in a folder; empty when there is no such folder.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

/// The lines of a text, without their line feeds.
std::vector<std::string> SplitLines(std::string_view text);

/// The contents of all the daily text logs in a folder.
std::string ReadLogs(const std::filesystem::path& folder);

std::filesystem::path BinDir();   ///< The test programs of this build.
std::filesystem::path DistDir();  ///< What this build ships.
std::filesystem::path RootDir();  ///< The source tree.

}  // namespace support
