#pragma once

#include <xcb/xcb.h>

#include <utility>

namespace platform::desktop {

/// Owns something on the server: make one for a fresh id, then send the request that creates it.
/// It must not outlive its connection.
template <xcb_void_cookie_t (*Free)(xcb_connection_t*, uint32_t)>
class Resource {
 public:
  Resource() = default;
  explicit Resource(xcb_connection_t* xcb) : m_xcb(xcb), m_id(xcb_generate_id(xcb)) {}
  Resource(Resource&& other) noexcept : m_xcb(other.m_xcb), m_id(std::exchange(other.m_id, XCB_NONE)) {}
  Resource& operator=(Resource other) noexcept {
    std::swap(m_xcb, other.m_xcb);
    std::swap(m_id, other.m_id);
    return *this;
  }
  ~Resource() {
    if (m_id != XCB_NONE) Free(m_xcb, m_id);
  }

  operator uint32_t() const { return m_id; }

 private:
  xcb_connection_t* m_xcb = nullptr;
  uint32_t m_id = XCB_NONE;
};

using Pixmap = Resource<&xcb_free_pixmap>;
using OwnWindow = Resource<&xcb_destroy_window>;

}  // namespace platform::desktop
