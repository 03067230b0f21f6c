#pragma once

#include <map>
#include <string>
#include <vector>

#include "addons/halvoran-rtc-client/src/Records.h"
#include "addons/halvoran-rtc-client/src/Slot.h"

namespace HALVORAN_RTC_CLIENT {

/// The reading side of the frame transport: the streams that JavaScript has relayed from the meeting addon.
/// JavaScript thread only.
class FrameReader {
 public:
  /// `kAdd` makes a slot or points it at a new region, `kRemove` stops it from being read and lets its region
  /// and Buffer go, and `kClearAll` releases every slot.
  void doUpdateShareMemory(ShareMemoryOperation op, const std::vector<ShareMemoryDiff>& diffs);

  /// Copies one frame per valid slot, in the order of their stream ids. A slot without a complete frame is
  /// left out.
  std::vector<VideoFrame> getVideoFrames();

 private:
  void Add(const ShareMemoryDiff& diff);
  void Remove(const std::string& sid);

  /// A user's new camera stream retires the older camera streams, and a new screen stream the older screen
  /// streams: their slots go, so that the slots of users who come and go do not pile up.
  void MarkOldSlotInvalidByUid(const ShareMemoryDiff& added);

  std::map<std::string, Slot> m_sidSlotMap;
};

}  // namespace HALVORAN_RTC_CLIENT
