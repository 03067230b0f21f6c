#pragma once

#include <vector>

#include "addons/halvoran-vireo/node/Records.h"

namespace HALVORAN_VIREO {

/// Sends "SHARE_MEMORY_UPDATE". Any thread; it only queues, so locks may be held. The addon defines it, which
/// keeps Node out of the frame transport.
void EmitShareMemoryUpdate(ShareMemoryOperation op, std::vector<ShareMemoryDiff> diffs);

}  // namespace HALVORAN_VIREO
