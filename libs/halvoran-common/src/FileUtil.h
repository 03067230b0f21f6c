#pragma once

#include <string>

#include "platform/base/include/UniqueFd.h"

namespace HALVORAN_COMMON::FileUtil {

/// The path of `fileName` in the user's home folder.
std::string GenerateTempFileWithFixedName(const std::string& fileName);

/// A path in the home folder that is named after the time one second from now, as in
/// "2031-04-05 06:07:08 +0000", and ends in `suffix`.
std::string generateTempFile(const std::string& suffix);

/// Whether there is a file or a folder at `path`.
bool FileExistsAtAbsolutePath(const std::string& path);

/// Creates an empty file that only the user may open, ready for writing. False when it cannot, or when the
/// name is taken, if only by a link.
platform::UniqueFd CreatePrivateFile(const std::string& path);

/// Failure is ignored.
void DeleteFile(const std::string& path);

}  // namespace HALVORAN_COMMON::FileUtil
