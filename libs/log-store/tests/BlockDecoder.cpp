/*
 * Turns client log files back into blocks and records, throwing `std::runtime_error` at the first
 * byte that breaks the format. `DecodeFile` walks one file from header to header, `DecodeFolder`
 * joins the files of a folder, and `DecodeRecords` reduces the compressed blocks to lines. Tests
 * therefore check the format merely by reading.
 */
#include "libs/log-store/tests/BlockDecoder.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

#include "tests/support/Files.h"

namespace ostrel {
namespace {

void Require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(what);
}

// Goes from the last byte to the first, so b8 57 02 00 gives 0x257b8 = 153528. The cast keeps
// bytes from 0x80 up from being widened as negative numbers.
size_t LittleEndian(std::string_view bytes) {
  size_t value = 0;
  for (size_t index = bytes.size(); index-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[index]);
  return value;
}

std::string Inflate(std::string payload) {
  z_stream stream{.next_in = reinterpret_cast<Bytef*>(payload.data()),
                  .avail_in = static_cast<uInt>(payload.size())};
  // Negative window bits mean raw deflate data, without zlib's header and checksum.
  inflateInit2(&stream, -15);
  std::string text;
  int status = Z_OK;
  while (status == Z_OK) {
    std::array<char, 16384> piece{};
    stream.next_out = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_out = piece.size();
    status = inflate(&stream, Z_SYNC_FLUSH);
    text.append(piece.data(), piece.size() - stream.avail_out);
  }
  inflateEnd(&stream);
  // zlib answers `Z_BUF_ERROR` when it can get no further, here because the input is used up
  // before a final block. A finished stream would give `Z_STREAM_END`, a damaged one
  // `Z_DATA_ERROR`. The check follows `inflateEnd` so that throwing does not leak the stream.
  Require(status == Z_BUF_ERROR && stream.avail_in == 0, "the payload is not an unfinished deflate stream");
  Require(text.ends_with('\n'), "the payload does not end with a whole line");
  return text;
}

}  // namespace

std::vector<DecodedBlock> DecodeFile(const std::filesystem::path& file) {
  const std::string bytes = support::ReadFile(file);
  std::vector<DecodedBlock> blocks;
  for (std::string_view rest = bytes; !rest.empty();) {
    // Offsets: magic 0, number 1-2, hours 3-4, length 5-8, key 9-72, payload from 73, then one
    // zero byte. An empty payload thus makes 74 bytes, the least a block can have.
    Require(rest.size() >= 74, "a header is cut short");
    const size_t length = LittleEndian(rest.substr(5, 4));
    Require(rest[0] == 8 || rest[0] == 9, "unknown magic");
    Require(LittleEndian(rest.substr(3, 1)) < 24 && LittleEndian(rest.substr(4, 1)) < 24, "impossible hours");
    Require(rest.substr(9, 64) == std::string(64, '\0'), "the key is not zero");
    // The size is tested first, which keeps the index of the tail within the view.
    Require(rest.size() >= 74 + length && rest[73 + length] == '\0', "no tail");

    const std::string payload(rest.substr(73, length));
    blocks.push_back({.magic = rest[0],
                      .seq = static_cast<int>(LittleEndian(rest.substr(1, 2))),
                      .text = rest[0] == 9 ? Inflate(payload) : payload});
    rest.remove_prefix(74 + length);
  }
  return blocks;
}

std::vector<DecodedBlock> DecodeFolder(const std::filesystem::path& folder) {
  std::vector<DecodedBlock> blocks;
  for (const std::string& name : support::ListFolder(folder)) {
    // Passes over the cache, whose blocks have not reached a log file.
    if (!name.ends_with(".xlog")) continue;
    for (DecodedBlock& block : DecodeFile(folder / name)) blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<std::string> DecodeRecords(const std::filesystem::path& folder) {
  std::string text;
  for (const DecodedBlock& block : DecodeFolder(folder)) {
    // Plain blocks carry the writer's own notes, not records.
    if (block.magic == 9) text += block.text;
  }
  std::vector<std::string> lines = support::SplitLines(text);
  std::erase(lines, "");
  return lines;
}

}  // namespace ostrel
