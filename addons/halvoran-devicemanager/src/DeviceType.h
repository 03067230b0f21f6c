#pragma once

#include <array>
#include <string>
#include <string_view>

namespace HALVORAN_DEVICEMANAGER {

/// A device's kind as JavaScript names it. JavaScript sees the text, and "" when no value was set.
class DeviceType {
 public:
  /// The texts that have an index, at that index.
  static constexpr std::array<std::string_view, 3> kValues{"RECORD", "PLAYBACK", "CAMERA"};
  /// The index of any other text.
  static constexpr int kOther = static_cast<int>(kValues.size());

  /// Keeps any text, and the index of the value that it equals exactly, case included.
  void SetValue(const std::string& text) {
    m_hasValue = true;
    m_text = text;
    m_index = kOther;
    for (int index = 0; index < kOther; ++index) {
      if (kValues[index] == text) m_index = index;
    }
  }

  bool HasValue() const { return m_hasValue; }
  /// Empty while there is no value.
  const std::string& Text() const { return m_text; }
  /// 0 while there is no value.
  int Index() const { return m_index; }

  bool operator==(const DeviceType&) const = default;

 private:
  bool m_hasValue = false;
  std::string m_text;
  int m_index = 0;
};

}  // namespace HALVORAN_DEVICEMANAGER
