#include "platform/desktop/linux/Backdrop.h"

#include <xcb/composite.h>

#include "platform/desktop/linux/Redirection.h"
#include "platform/desktop/linux/Shape.h"

namespace platform::desktop {

Backdrop::Backdrop(const Renderer& renderer, const Rect& area)
    : m_x(renderer.X()), m_window(m_x), m_area(area) {
  const xcb_rectangle_t place = ToXcb(area);
  const uint32_t attributes[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, true};
  xcb_create_window(m_x, XCB_COPY_FROM_PARENT, m_window, m_x.Root(), place.x, place.y, place.width,
                    place.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, attributes);
  const Atoms& atoms = m_x.GetAtoms();
  xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, m_window, atoms.netWmWindowType, XCB_ATOM_ATOM, 32, 1,
                      &atoms.typeDesktop);
  SetShape(m_x, m_window, XCB_SHAPE_SK_INPUT, {});
  const uint32_t order = XCB_STACK_MODE_BELOW;
  xcb_configure_window(m_x, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &order);
  xcb_composite_redirect_window(m_x, m_window, XCB_COMPOSITE_REDIRECT_MANUAL);
  xcb_map_window(m_x, m_window);
  Scrub(renderer, m_window, area);  // A root may have no background to paint over the copy of the screen.
}

void Backdrop::NoteRootDrawn(const std::optional<Region>& part) {
  m_stale |= part ? *part & m_area : Region(m_area);
}

Region Backdrop::Repaint(const Region& shown, const Region& leftOut) {
  // Where a left-out window lies, drawing into the root is mostly that window's, so it alone paints nothing.
  if ((m_stale & (shown - leftOut)).IsEmpty()) return {};
  const Region part = (m_stale | leftOut) & shown;
  m_stale = m_stale - part;
  for (const xcb_rectangle_t& rect : part.RelativeTo(m_area.GetOrigin()).Rectangles()) {
    xcb_clear_area(m_x, false, m_window, rect.x, rect.y, rect.width, rect.height);
  }
  return part;
}

}  // namespace platform::desktop
