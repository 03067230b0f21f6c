#include "addons/halvoran-remotecontrol/src/CaptureFile.h"

namespace HALVORAN_REMOTECONTROL {
namespace {

template <typename Event>
bool Write(std::FILE* stream, int32_t delayMs, RecordType type, const Event& event) {
  const struct {
    RecordHeader header;
    Event event;
  } record{{.delayMs = delayMs, .type = type, .size = sizeof event}, event};
  static_assert(sizeof record == 16 + sizeof event);
  return std::fwrite(&record, sizeof record, 1, stream) == 1;
}

bool Read(std::FILE* stream, auto& target) { return std::fread(&target, sizeof target, 1, stream) == 1; }

bool ReadEvent(std::FILE* stream, CaptureRecord& record) {
  switch (record.header.type) {
    case RecordType::kKey: return Read(stream, record.event.emplace<KeyEvent>());
    case RecordType::kMouse: return Read(stream, record.event.emplace<MouseEvent>());
    default: return fseeko(stream, record.header.size, SEEK_CUR) == 0;
  }
}

}  // namespace

bool WriteRecord(std::FILE* stream, int32_t delayMs, const KeyEvent& event) {
  return Write(stream, delayMs, RecordType::kKey, event);
}

bool WriteRecord(std::FILE* stream, int32_t delayMs, const MouseEvent& event) {
  return Write(stream, delayMs, RecordType::kMouse, event);
}

std::optional<CaptureRecord> ReadRecord(std::FILE* stream) {
  CaptureRecord record;
  if (!Read(stream, record.header) || !ReadEvent(stream, record)) return std::nullopt;
  return record;
}

}  // namespace HALVORAN_REMOTECONTROL
