#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace HALVORAN_SHM {

/// Runs `touch`, which reads or writes the mapping `region`, and tells whether it ran to its end.
///
/// Another process may cut the object behind a mapping short at any moment, and a page past its new end
/// raises SIGBUS when it is touched; no check beforehand can rule that out. Here such a SIGBUS ends `touch`
/// where it stood and gives false. Every other SIGBUS goes on to the action that was in place before.
///
/// So `touch` must be something that may stop at any point: it takes no lock, owns no memory and has no
/// object with a destructor on its stack. A copy between a mapping and plain memory is.
///
/// The handler is installed at the first call, and keeps the action before it. One installed later must hand
/// SIGBUS on in its turn, as the crash handlers do with their signals.
template <typename Touch>
bool TouchGuarded(std::span<const uint8_t> region, Touch&& touch) {
  return TouchGuarded(
      region.data(), region.size(), [](void* context) { (*static_cast<Touch*>(context))(); }, &touch);
}

bool TouchGuarded(const void* begin, size_t size, void (*touch)(void*), void* context);

}  // namespace HALVORAN_SHM
