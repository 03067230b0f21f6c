#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/graphics/include/Color.h"
#include "platform/graphics/include/Image.h"

namespace platform::graphics {

/// A stretch of text in one style.
struct TextRun {
  std::string text;  ///< Valid UTF-8.
  Color color;
  double kerning = 0;  ///< Extra points between the characters.
};

/// Left-aligned text, wrapped between words where it can be. Used by the thread that made it.
class TextLayout {
 public:
  struct Style {
    /// A family and perhaps a weight, like "Cantarell light". The system's own stands in for a missing one.
    std::string font;
    double fontSize = 0;
    int maxWidth = 0;
    size_t maxLines = 0;  ///< Further lines are left out.
  };

  TextLayout(std::span<const TextRun> runs, const Style& style);
  ~TextLayout();

  /// What the lines take up. An empty text is one line high.
  Size GetSize() const;

  /// Draws over `target`, with the text's top-left corner at `origin`.
  void Draw(const PixelView& target, Point origin) const;

  /// The index of the run that has a character at `point`, counted from the text's top-left corner.
  std::optional<size_t> RunAt(Point point) const;

 private:
  struct Lines;
  const std::unique_ptr<Lines> m_lines;
};

}  // namespace platform::graphics
