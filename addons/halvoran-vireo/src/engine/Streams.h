#pragma once

#include "addons/halvoran-vireo/src/frames/StreamDataManager.h"
#include "libs/halvoran-common/src/Singleton.h"

namespace HALVORAN_VIREO {

inline slots::StreamDataManager& Streams() {
  return *HALVORAN_COMMON::Singleton<slots::StreamDataManager>::GetInstance();
}

}  // namespace HALVORAN_VIREO
