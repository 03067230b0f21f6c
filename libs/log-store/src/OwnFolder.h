#pragma once

#include <string>
#include <string_view>

namespace ostrel {

/// Creates `folder` and the folders missing above it, and answers whether the store may write its files
/// there: the folder must be ours, open to no other user unless it is sticky, and writable. When it is not,
/// one line on standard error says why, the first time, such as "log folder /x belongs to another user",
/// where `kind` is "log folder". An empty text is the working directory.
bool PrepareOwnFolder(std::string_view kind, const std::string& folder);

/// The line of `PrepareOwnFolder` for a folder that is unusable for `reason`, said once per kind and folder
/// in the process.
void SayUnusableFolder(std::string_view kind, const std::string& folder, std::string_view reason);

/// True the first time that the process names `subject`, such as "log folder /x".
bool FirstMention(std::string subject);

}  // namespace ostrel
