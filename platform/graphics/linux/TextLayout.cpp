/*
 * Lays out coloured runs of text with Pango, draws them with Cairo and finds the run under a
 * point. The constructor does all the measuring: it joins the runs into one string with attributes
 * by byte range, lets Pango break it, and stacks the lines it keeps. Draw and RunAt then only read
 * those stored lines. Byte offsets tie a character back to its run, so SetRuns records where each
 * run ends.
 */
#include "platform/graphics/include/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <vector>

#include "platform/graphics/linux/Cairo.h"

namespace platform::graphics {
namespace {

template <typename T>
using Object = Owned<T, &g_object_unref>;
using FontDescription = Owned<PangoFontDescription, &pango_font_description_free>;

/// Far more than a line can show. Laying out the rest of a huge text would only cost time.
constexpr size_t kMaxBytesPerLine = 2048;

Object<PangoLayout> MakeLayout(const TextLayout::Style& style) {
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  const Object<PangoContext> context(pango_font_map_create_context(fonts));
  pango_context_set_round_glyph_positions(context.get(), false);  // or a fine kerning would be lost

  FontDescription font(pango_font_description_from_string(style.font.c_str()));
  const char* family = pango_font_description_get_family(font.get());
  // Without this check Pango would pick a substitute by itself. The fallback drops the whole
  // description, including a weight that was asked for.
  if (!family || !pango_font_map_get_family(fonts, family)) {
    font.reset(pango_font_description_from_string("sans-serif"));
  }
  // An absolute size is in device units, so the font map's resolution does not scale it. Pango
  // counts in 1/1024 of a unit, hence PANGO_SCALE.
  pango_font_description_set_absolute_size(font.get(), style.fontSize * PANGO_SCALE);

  // The layout takes its own reference to the context, so this one may end with the function.
  Object<PangoLayout> layout(pango_layout_new(context.get()));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_width(layout.get(), style.maxWidth * PANGO_SCALE);
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  return layout;
}

/// Answers the byte at which each run ends.
std::vector<size_t> SetRuns(PangoLayout* layout, std::span<const TextRun> runs, size_t maxBytes) {
  const Owned<PangoAttrList, &pango_attr_list_unref> attributes(pango_attr_list_new());
  std::string text;
  std::vector<size_t> ends;
  for (const auto& [runText, color, kerning] : runs) {
    const size_t start = text.size();
    // `start` cannot exceed `maxBytes`, since earlier appends were cut to the same limit. Once it
    // is reached, later runs add nothing.
    text.append(runText, 0, maxBytes - start);
    // Comes before the check for an empty run, so that positions in `ends` stay equal to positions
    // in `runs`.
    ends.push_back(text.size());
    if (text.size() == start) continue;

    const auto channel = [](double part) {
      return static_cast<uint16_t>(std::clamp(part, 0.0, 1.0) * 0xFFFF);
    };
    // Pango takes an opacity of 0 as none stated, and would draw the run opaque.
    const uint16_t opacity = std::max<uint16_t>(channel(color.alpha), 1);
    for (PangoAttribute* attribute : {
             pango_attr_foreground_new(channel(color.red), channel(color.green), channel(color.blue)),
             pango_attr_foreground_alpha_new(opacity),
             pango_attr_letter_spacing_new(pango_units_from_double(kerning)),
             pango_attr_insert_hyphens_new(false),
         }) {
      attribute->start_index = start;
      attribute->end_index = text.size();
      // The list takes ownership of the attribute, which must not be freed here.
      pango_attr_list_insert(attributes.get(), attribute);
    }
  }

  // The text ends at a NUL, or before a character that the limit has cut in two.
  const char* validEnd = nullptr;
  g_utf8_validate_len(text.data(), text.size(), &validEnd);
  // Pango copies the text and holds its own reference to the attributes, so both locals may go.
  pango_layout_set_text(layout, text.data(), static_cast<int>(validEnd - text.data()));
  pango_layout_set_attributes(layout, attributes.get());
  return ends;
}

}  // namespace

// The glyph pointers hold only while `layout` lives and is not changed. It is therefore set up
// completely before its lines are collected, and left alone afterwards.
struct TextLayout::Lines {
  struct Line {
    PangoLayoutLine* glyphs;  ///< Owned by `layout`.
    Rect bounds;
    int baseline;
  };

  Object<PangoLayout> layout;
  std::vector<size_t> runEnds;
  std::vector<Line> shown;
  Size size;
};

TextLayout::TextLayout(std::span<const TextRun> runs, const Style& style)
    : m_lines(std::make_unique<Lines>()) {
  // These names refer to the members of `*m_lines`, so assigning to them fills the stored state.
  auto& [layout, runEnds, shown, size] = *m_lines;
  layout = MakeLayout(style);
  runEnds = SetRuns(layout.get(), runs, style.maxLines * kMaxBytesPerLine);

  // Pango's own limit holds for each paragraph and ends in an ellipsis, so the lines are placed here.
  for (const GSList* next = pango_layout_get_lines_readonly(layout.get());
       next && shown.size() < style.maxLines; next = next->next) {
    auto* glyphs = static_cast<PangoLayoutLine*>(next->data);
    PangoRectangle extents{};
    // Asks for the logical extents, which give even a line without ink its height.
    pango_layout_line_get_pixel_extents(glyphs, nullptr, &extents);
    const Rect bounds{0, size.height, std::min(extents.width, style.maxWidth), extents.height};
    // `extents.y` is measured from the baseline and is normally negative. A line that starts at 40
    // with an `extents.y` of -30 has its baseline at 70.
    shown.push_back({glyphs, bounds, bounds.y - extents.y});
    size = {std::max(size.width, bounds.width), bounds.Bottom()};
  }
}

// Defined here because unique_ptr needs the complete `Lines` to delete it.
TextLayout::~TextLayout() = default;

Size TextLayout::GetSize() const { return m_lines->size; }

void TextLayout::Draw(const PixelView& target, Point origin) const {
  const CairoSurface surface = SurfaceOver(target);
  const CairoContext context(cairo_create(surface.get()));
  for (const auto& line : m_lines->shown) {
    // Pango draws a line from the left end of its baseline, not from its top corner.
    cairo_move_to(context.get(), origin.x, origin.y + line.baseline);
    pango_cairo_show_layout_line(context.get(), line.glyphs);
  }
}

std::optional<size_t> TextLayout::RunAt(Point point) const {
  for (const auto& line : m_lines->shown) {
    int index = 0;
    // Pango answers false for an x beyond the line's text. The search then goes on and ends
    // without a run.
    if (line.bounds.Contains(point) &&
        pango_layout_line_x_to_index(line.glyphs, point.x * PANGO_SCALE, &index, nullptr)) {
      const auto& ends = m_lines->runEnds;
      // Finds the first run that ends after the byte. With ends of 3, 3 and 8, byte 2 belongs to
      // run 0, while byte 3 belongs to run 2, because run 1 is empty.
      return std::ranges::upper_bound(ends, static_cast<size_t>(index)) - ends.begin();
    }
  }
  return std::nullopt;
}

}  // namespace platform::graphics
