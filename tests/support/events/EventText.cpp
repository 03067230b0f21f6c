#include "tests/support/events/EventText.h"

#include <charconv>

namespace support {
namespace {

/// Writes what it is handed as text, one string per field of the event.
class TextSink final : public nectra::FieldSink {
 public:
  explicit TextSink(std::vector<std::string>& fields) : m_fields(fields) {}

  void String(std::string_view text) override {
    std::string quoted = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    Out() += quoted + '"';
  }
  void Integer(int64_t number) override { Out() += std::to_string(number); }
  void Double(double number) override {
    char text[32];
    Out().append(text, std::to_chars(text, text + sizeof text, number).ptr);  // the shortest exact form
  }
  void Boolean(bool flag) override { Out() += flag ? "true" : "false"; }
  void Enumeration(int64_t value) override { Out() += std::to_string(value); }
  void Bytes(std::span<const char> bytes) override {
    Out() += "<" + std::to_string(bytes.size()) + " bytes>";
  }

  void BeginRecord() override { Begin('{', Kind::kRecord); }
  void FieldName(const char* name) override {
    if (m_open.back().count++ > 0) m_fields.back() += ", ";
    m_fields.back().append(name).append(": ");
  }
  void EndRecord() override { End('}'); }
  void BeginList(size_t /*size*/) override { Begin('[', Kind::kList); }
  void EndList() override { End(']'); }
  void BeginMap(size_t /*size*/) override { Begin('{', Kind::kMap); }
  void EndMap() override { End('}'); }

 private:
  enum class Kind { kRecord, kList, kMap };
  struct Open {
    Kind kind;
    size_t count = 0;
  };

  /// Where the next value goes, after what separates it from the one before. Once per value.
  std::string& Out() {
    if (m_open.empty()) return m_fields.emplace_back();
    Open& open = m_open.back();
    const size_t before = open.count++;
    if (open.kind == Kind::kList && before > 0) m_fields.back() += ", ";
    if (open.kind == Kind::kMap && before > 0) m_fields.back() += before % 2 == 1 ? ": " : ", ";
    return m_fields.back();
  }

  void Begin(char bracket, Kind kind) {
    Out() += bracket;
    m_open.push_back({kind});
  }

  void End(char bracket) {
    m_open.pop_back();
    m_fields.back() += bracket;
  }

  std::vector<std::string>& m_fields;
  std::vector<Open> m_open;
};

}  // namespace

std::string EventText::Text() const {
  std::string text = name + "(";
  for (size_t index = 0; index < fields.size(); ++index)
    text.append(index > 0 ? ", " : "").append(fields[index]);
  return text + ")";
}

EventText TextOf(const nectra::CallbackInterface& event) {
  EventText text{.name = std::string(event.Name()), .fields = {}};
  TextSink sink(text.fields);
  event.SendFields(sink);
  return text;
}

}  // namespace support
