#pragma once

#include "libs/halvoran-log/src/Logger.h"

namespace HALVORAN_DEVICE {

inline constexpr HALVORAN_LOG::Logger kLog{"DEVICE"};

/// Whether a library's answer means success. If not, warns with `arguments` and then the code.
template <typename... Args>
bool succeeded(auto answer, HALVORAN_LOG::Logger::Format<std::type_identity_t<Args>..., int> format,
               const Args&... arguments) {
  const int code = static_cast<int>(answer);
  if (code != 0) kLog.Warning(format, arguments..., code);
  return code == 0;
}

}  // namespace HALVORAN_DEVICE
