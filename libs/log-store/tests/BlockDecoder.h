#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Reads client log files the way a log viewer would. It shares no code with the writer.
namespace ostrel {

struct DecodedBlock {
  int magic = 0;
  int seq = 0;
  std::string text;
};

/// Throws unless the file is a sequence of well-formed blocks.
std::vector<DecodedBlock> DecodeFile(const std::filesystem::path& file);

/// The blocks of all client log files in a folder.
std::vector<DecodedBlock> DecodeFolder(const std::filesystem::path& folder);

/// The lines of their compressed blocks, without the empty one that closes a log.
std::vector<std::string> DecodeRecords(const std::filesystem::path& folder);

}  // namespace ostrel
