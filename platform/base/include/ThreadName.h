#pragma once

#include <pthread.h>

#include <array>
#include <string_view>

#include "platform/base/include/FixedText.h"

namespace platform {

/// Names the calling thread for debuggers and process lists. The system keeps 15 bytes.
inline void SetThreadName(std::string_view name) {
  std::array<char, 16> field{};
  CopyText(field, name);
  pthread_setname_np(pthread_self(), field.data());
}

}  // namespace platform
