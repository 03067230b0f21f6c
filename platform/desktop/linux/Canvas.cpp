#include "platform/desktop/linux/Canvas.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <xcb/shm.h>

#include <cstring>
#include <utility>

#include "platform/base/include/UniqueFd.h"

namespace platform::desktop {
namespace {

constexpr uint8_t kDepth = 32;

bool CanShareMemory(const Connection& x) {
  // Sending a descriptor over any other kind of socket would break the connection.
  int domain = 0;
  socklen_t length = sizeof domain;
  getsockopt(xcb_get_file_descriptor(x), SOL_SOCKET, SO_DOMAIN, &domain, &length);
  if (domain != AF_UNIX || !x.Has(xcb_shm_id)) return false;
  const auto version = x.Ask(xcb_shm_query_version_reply, xcb_shm_query_version(x)).Get();
  return version && version->shared_pixmaps && version->minor_version >= 2;
}

}  // namespace

std::unique_ptr<Canvas> Canvas::Create(const Connection& x, xcb_render_pictformat_t argb, Size size) {
  if (size.IsEmpty() || std::max(size.width, size.height) > INT16_MAX) return nullptr;
  std::unique_ptr<Canvas> canvas(new Canvas(x, size));
  canvas->m_isShared = canvas->CreateSharedPixmap();
  if (!canvas->m_isShared && !canvas->CreatePlainPixmap()) return nullptr;
  xcb_render_create_picture(x, canvas->m_picture, canvas->m_pixmap, argb, 0, nullptr);
  return canvas;
}

bool Canvas::CreateSharedPixmap() {
  if (!CanShareMemory(m_x)) return false;
  const size_t bytes = graphics::Image::ByteCount(m_size);
  UniqueFd file(memfd_create("halvoran-canvas", MFD_CLOEXEC));
  if (!file || ftruncate(file.Get(), static_cast<off_t>(bytes)) != 0) return false;
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file.Get(), 0);
  if (memory == MAP_FAILED) return false;
  m_pixels.reset(static_cast<uint8_t*>(memory), [bytes](uint8_t* pixels) { munmap(pixels, bytes); });

  const Resource<&xcb_shm_detach> segment(m_x);  // The pixmap keeps the memory.
  xcb_shm_attach_fd(m_x, segment, file.Release(), false);
  return m_x.Succeeded(xcb_shm_create_pixmap_checked(m_x, m_pixmap, m_x.Root(), m_size.width, m_size.height,
                                                     kDepth, segment, 0));
}

bool Canvas::CreatePlainPixmap() {
  if (!m_x.Succeeded(
          xcb_create_pixmap_checked(m_x, kDepth, m_pixmap, m_x.Root(), m_size.width, m_size.height))) {
    return false;
  }
  m_pixels.reset(new uint8_t[graphics::Image::ByteCount(m_size)]);
  return true;
}

void Canvas::Clear(const Region& area) { Compose(XCB_RENDER_PICT_OP_CLEAR, m_picture, XCB_NONE, {}, area); }

void Canvas::Copy(const Picture& source, Point origin, const Region& area) {
  Compose(XCB_RENDER_PICT_OP_SRC, source, XCB_NONE, origin, area);
}

void Canvas::Blend(const Picture& source, Point origin, const Region& area, float opacity) {
  const Picture mask(m_x);
  xcb_render_create_solid_fill(m_x, mask, {.alpha = static_cast<uint16_t>(opacity * UINT16_MAX)});
  Compose(XCB_RENDER_PICT_OP_OVER, source, mask, origin, area);
}

void Canvas::Compose(xcb_render_pict_op_t operation, xcb_render_picture_t source, xcb_render_picture_t mask,
                     Point origin, const Region& area) {
  if (area.IsEmpty()) return;
  m_isDrawn = true;
  const auto clip = area.Rectangles();
  xcb_render_set_picture_clip_rectangles(m_x, m_picture, 0, 0, clip.size(), clip.data());
  const xcb_rectangle_t all = ToXcb(Rect::At({}, m_size).RelativeTo(origin));
  xcb_render_composite(m_x, operation, source, mask, m_picture, all.x, all.y, 0, 0, 0, 0, all.width,
                       all.height);
}

graphics::Image Canvas::Read() {
  if (m_isShared) {
    // The memory is ours as well, so pixels that nobody has asked to change can be read at once.
    if (std::exchange(m_isDrawn, false) && !m_x.Sync()) return {};
    return m_x.IsAlive() ? graphics::Image(m_size, m_pixels) : graphics::Image();
  }

  const auto reply = m_x.Ask(xcb_get_image_reply, xcb_get_image(m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmap, 0,
                                                                0, m_size.width, m_size.height, UINT32_MAX))
                         .Get();
  const size_t bytes = graphics::Image::ByteCount(m_size);
  if (!reply || size_t{reply->length} * 4 < bytes) return {};
  std::memcpy(m_pixels.get(), xcb_get_image_data(reply.get()), bytes);
  return {m_size, m_pixels};
}

}  // namespace platform::desktop
