#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "addons/halvoran-vireo/node/Records.h"
#include "addons/halvoran-vireo/src/frames/RegionSlot.h"

namespace HALVORAN_VIREO::slots {

/// The writing side of the frame transport: one shared-memory region per stream.
///
/// A stream's first frame makes its slot, and JavaScript is told of the region. When a region has to go,
/// because its stream has outgrown it or the user has a newer camera stream, JavaScript is told again and
/// answers with `DestroySlot`. The stream's next frame, if there is one, makes a new slot.
///
/// Frames arrive on the engine's threads, all else on the JavaScript thread. Locks are taken in this order:
/// ours, the stream table's, the scheduler's.
class VideoFrameSlots {
 public:
  explicit VideoFrameSlots(std::string serverName);

  /// An empty list admits every user.
  void SetUserWhiteList(const std::vector<std::string>& uids);
  bool IsUserInWhitelist(const std::string& uid) const;

  /// The number of buffers in the regions made from now on. Less than 1 counts as 1 and more than
  /// `kMaxBufferNumber` as that, with a log line; a region of large frames may get fewer (`kMaxStreamBytes`).
  void SetMultiBufferNumber(int64_t number);

  /// Hands a frame to the slot of `sid`, which needs a record in the stream table to come into being.
  /// False only when the frame was dropped because the slot has already taken one in this tick.
  bool UpdateSlot(const std::string& sid, const I420Frame& frame, bool encrypt);

  /// Begins a tick: every slot takes one more frame.
  void ClearSlots();

  void DestroySlot(const std::string& sid);
  void DestroyAllSlots();

  /// Every region, as it was announced.
  std::vector<ShareMemoryDiff> GetShareMemoryInfo() const;

 private:
  struct SlotType {
    ShareMemoryDiff diff;
    std::unique_ptr<RegionSlot> slot;
    bool written;  ///< In this tick.
  };

  // These two need `m_mutex`.
  void InsertSlot(const std::string& sid, const I420Frame& frame, bool encrypt);
  void RemoveConflictingShareMemory(const ShareMemoryDiff& added) const;

  const std::string m_serverName;

  mutable std::mutex m_mutex;  ///< Guards everything below, and every write into a region.
  std::unordered_map<std::string, SlotType> m_slots;
  /// Streams whose region could not be made, and when they may try again (monotonic ms).
  std::unordered_map<std::string, int64_t> m_retryAtMs;
  std::set<std::string> m_whitelist;
  int64_t m_multiBufferNumber = 1;
};

/// Removes a region that an earlier process left behind. The path comes from JavaScript, so it is left alone
/// unless it has the form of a region's name.
void RemoveLeftoverRegion(const ShareMemoryDiff& diff);

}  // namespace HALVORAN_VIREO::slots
