#include "platform/desktop/linux/PictureFormats.h"

namespace platform::desktop {

PictureFormats::PictureFormats(const Connection& x) {
  if (!x.Has(xcb_render_id)) return;
  const auto reply = x.Ask(xcb_render_query_pict_formats_reply, xcb_render_query_pict_formats(x)).Get();
  if (!reply) return;

  for (const auto& format :
       std::span(xcb_render_query_pict_formats_formats(reply.get()), reply->num_formats)) {
    const xcb_render_directformat_t& layout = format.direct;
    if (format.depth == 32 && layout.alpha_mask == 0xFF && layout.alpha_shift == 24 &&
        layout.red_shift == 16) {
      m_argb = format.id;
    }
  }
  for (auto screens = xcb_render_query_pict_formats_screens_iterator(reply.get()); screens.rem > 0;
       xcb_render_pictscreen_next(&screens)) {
    for (auto depths = xcb_render_pictscreen_depths_iterator(screens.data); depths.rem > 0;
         xcb_render_pictdepth_next(&depths)) {
      for (const auto& entry :
           std::span(xcb_render_pictdepth_visuals(depths.data), depths.data->num_visuals)) {
        m_byVisual.emplace(entry.visual, entry.format);
      }
    }
  }
}

xcb_render_pictformat_t PictureFormats::OfVisual(xcb_visualid_t visual) const {
  const auto found = m_byVisual.find(visual);
  return found == m_byVisual.end() ? XCB_NONE : found->second;
}

}  // namespace platform::desktop
