#pragma once

#include "platform/engine-kit/include/VireoEngineKit.h"

namespace HALVORAN_VIREO {

namespace kit = platform::engine_kit;

}  // namespace HALVORAN_VIREO
