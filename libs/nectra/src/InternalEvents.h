#pragma once

#include <string>

#include "libs/nectra/src/Event.h"

namespace nectra {

NECTRA_EVENT(Callback_internal_log, "LOG", (std::string, level), (std::string, message));
NECTRA_EVENT(Callback_internal_throw_error, "THROW_ERROR", (std::string, message), (std::string, stack));

}  // namespace nectra
