#pragma once

#include <string>
#include <string_view>

#include "libs/nectra/src/Event.h"

namespace nectra {

NECTRA_EVENT(Callback_internal_log, "LOG", (std::string, level), (std::string, message));

inline constexpr std::string_view kThrowErrorName = "THROW_ERROR";

NECTRA_EVENT(Callback_internal_throw_error, kThrowErrorName, (std::string, message), (std::string, stack));

}  // namespace nectra
