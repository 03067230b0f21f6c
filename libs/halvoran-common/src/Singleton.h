#pragma once

namespace HALVORAN_COMMON {

/// The one `T` of a deliverable, made on first use by any thread. It is never destroyed, so threads that
/// still run while the process exits keep finding it.
template <typename T>
struct Singleton {
  static T* GetInstance() {
    static T* const instance = new T;
    return instance;
  }
};

}  // namespace HALVORAN_COMMON
