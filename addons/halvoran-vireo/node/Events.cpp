#include "addons/halvoran-vireo/node/Events.h"

#include "addons/halvoran-vireo/src/frames/ShareMemoryUpdate.h"

namespace HALVORAN_VIREO {

void EmitShareMemoryUpdate(ShareMemoryOperation op, std::vector<ShareMemoryDiff> diffs) {
  Callback_shareMemoryUpdate().set_op(op).set_diffs(std::move(diffs)).Emit();
}

}  // namespace HALVORAN_VIREO
