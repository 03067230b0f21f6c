// The capture file's format: records back to back, each a header and an event, all little-endian.
#pragma once

#include <cstdio>
#include <optional>
#include <variant>

#include "addons/halvoran-remotecontrol/src/InputEvents.h"

namespace HALVORAN_REMOTECONTROL {

enum class RecordType : uint32_t { kKey = 1, kMouse = 2, kTouch = 3 };

struct RecordHeader {
  uint32_t magic = 0xAABBCCDD;
  int32_t delayMs = 0;  ///< Since the record of the same type before it.
  RecordType type{};
  uint32_t size = 0;  ///< Of what follows.
};

struct CaptureRecord {
  RecordHeader header;
  /// Nothing for a record that is neither a key nor a mouse record.
  std::variant<std::monostate, KeyEvent, MouseEvent> event;
};

/// False when the stream could not take the record.
bool WriteRecord(std::FILE* stream, int32_t delayMs, const KeyEvent& event);
bool WriteRecord(std::FILE* stream, int32_t delayMs, const MouseEvent& event);

/// Takes any bytes and always moves forwards; nothing once no whole record is left. The type alone says how
/// long a key or a mouse record is, and any other is passed over by its size.
std::optional<CaptureRecord> ReadRecord(std::FILE* stream);

}  // namespace HALVORAN_REMOTECONTROL
