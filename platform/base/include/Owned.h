#pragma once

#include <memory>

namespace platform {

template <auto Release>
struct Releaser {
  void operator()(auto* object) const { Release(object); }
};

/// An object of a C library together with the function that releases it: `Owned<FILE, &fclose>`.
template <typename T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

}  // namespace platform
