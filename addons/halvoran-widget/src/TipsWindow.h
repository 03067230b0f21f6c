#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace HALVORAN_WIDGET {

/// One tip: created, placed, shown, and at last closed. Positions are those of its top-left corner on the
/// desktop. JavaScript thread only.
class TipsWindow {
 public:
  enum class CallbackAction : int32_t { kLinkClicked = 0, kClosed = 1 };

  /// Reporting its close is the last thing that a tip does, so its owner destroys it from there.
  using Callback = std::function<void(int id, CallbackAction)>;

  /// The characters from `start` up to, but not including, `end`.
  struct LinkNode {
    int32_t start = 0;
    int32_t end = 0;

    bool operator==(const LinkNode&) const = default;
  };

  template <typename Char>
  struct ParsedText {
    std::basic_string<Char> text;
    std::vector<LinkNode> links;
  };

  /// Takes every marker out of `text`. Each pair of them encloses a link; one left over encloses nothing.
  template <typename Char>
  static ParsedText<Char> ParseLink(std::basic_string_view<Char> text, std::basic_string_view<Char> marker) {
    ParsedText<Char> parsed;
    int32_t previous = 0;
    bool isInLink = false;
    for (size_t found = text.find(marker); found != text.npos; found = text.find(marker)) {
      parsed.text += text.substr(0, found);
      text.remove_prefix(found + marker.size());
      const auto position = static_cast<int32_t>(parsed.text.size());
      if (isInLink) parsed.links.push_back({previous, position});
      isInLink = !isInLink;
      previous = position;
    }
    parsed.text += text;
    return parsed;
  }

  virtual ~TipsWindow() = default;

  void SetCallback(Callback callback) { m_callback = std::move(callback); }

  /// Builds the hidden window for a UTF-8 text whose links are marked with "@@". False when there is no
  /// window to be had; the operations below are only for a tip that has one.
  virtual bool Create(const std::string& text) = 0;

  /// Shows the tip, and closes it after the time-out.
  virtual void Show(int timeoutMs) = 0;
  virtual void Close() = 0;

  virtual void MoveWindow(int x, int y) = 0;
  virtual void GetSize(int& width, int& height) const = 0;
  virtual void GetPos(int& x, int& y) const = 0;

 protected:
  Callback m_callback;
};

}  // namespace HALVORAN_WIDGET
