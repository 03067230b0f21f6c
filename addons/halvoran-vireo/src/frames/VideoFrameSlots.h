#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "addons/halvoran-vireo/src/Records.h"
#include "addons/halvoran-vireo/src/frames/RegionSlot.h"
#include "platform/base/include/Mutex.h"

namespace HALVORAN_VIREO::slots {

/// The writing side of the frame transport: one shared-memory region per stream.
///
/// A stream's first frame makes its slot, and JavaScript is told of the region. When a region has to go,
/// because its stream has outgrown it, somebody has cut it short or the user has a newer camera stream,
/// JavaScript is told once and answers with `DestroySlot`. The stream's next frame, if there is one, makes a
/// new slot.
///
/// Frames arrive on the engine's threads, which also ask `IsUserInWhitelist`; all else is for the JavaScript
/// thread. The contract is any thread, several at once; the kit of this build hands in every frame of an
/// engine from that engine's one event loop, so there its copies come one after another. Locks: the table's
/// guards the map of slots and the settings below, and is held only to look up, add or drop a slot; each slot
/// has a lock of its own for its copies (`RegionSlot`), so streams may be copied side by side. No thread
/// holds the two together, nor either with the stream table's lock. Events are queued under the table's lock,
/// which takes no lock: the event queue has none. A copy may create its region and log under the slot's lock.
class VideoFrameSlots {
 public:
  /// The regions draw on `memory`.
  explicit VideoFrameSlots(std::string serverName, FrameMemory& memory = FrameMemory::ForProcess());

  /// An empty list admits every user.
  void SetUserWhiteList(const std::vector<std::string>& uids) EXCLUDES(m_mutex);
  bool IsUserInWhitelist(const std::string& uid) const EXCLUDES(m_mutex);

  /// The number of buffers in the regions made from now on. Less than 1 counts as 1 and more than
  /// `kMaxBufferNumber` as that, with a log line; a region of large frames may get fewer (`kMaxStreamBytes`).
  void SetMultiBufferNumber(int64_t number) EXCLUDES(m_mutex);

  /// Hands a frame to the slot of `sid`, which needs a record in the stream table to come into being.
  /// False only when the frame was dropped because the slot has already taken one in this tick.
  bool UpdateSlot(const std::string& sid, const I420Frame& frame, bool encrypt) EXCLUDES(m_mutex);

  /// Begins a tick: every slot takes one more frame.
  void ClearSlots() EXCLUDES(m_mutex);

  /// A slot that is being written goes when its copy ends.
  void DestroySlot(const std::string& sid) EXCLUDES(m_mutex);
  void DestroyAllSlots() EXCLUDES(m_mutex);

  /// Every region, as it was announced.
  std::vector<ShareMemoryDiff> GetShareMemoryInfo() const EXCLUDES(m_mutex);

 private:
  struct SlotType {
    ShareMemoryDiff diff;
    std::shared_ptr<RegionSlot> slot;
  };

  std::shared_ptr<RegionSlot> SlotOf(const std::string& sid) const EXCLUDES(m_mutex);
  void InsertSlot(const std::string& sid, const I420Frame& frame, bool encrypt) EXCLUDES(m_mutex);
  /// Withdraws a slot whose region can take no more frames, and announces its removal once.
  void AnnounceReplacement(const std::string& sid, RegionSlot& slot, RegionSlot::Result reason) const
      EXCLUDES(m_mutex);
  /// Announces the removal of the older camera slot of the user of `added`, if there is one, and answers its
  /// diff. The slot goes when JavaScript answers.
  std::optional<ShareMemoryDiff> RemoveConflictingShareMemory(const ShareMemoryDiff& added) const
      REQUIRES(m_mutex);

  const std::string m_serverName;
  FrameMemory& m_memory;

  mutable platform::Mutex m_mutex;
  std::unordered_map<std::string, SlotType> m_slots GUARDED_BY(m_mutex);
  /// Streams whose region could not be made, and when they may try again (monotonic ms).
  std::unordered_map<std::string, int64_t> m_retryAtMs GUARDED_BY(m_mutex);
  std::set<std::string> m_whitelist GUARDED_BY(m_mutex);
  int64_t m_multiBufferNumber GUARDED_BY(m_mutex) = 1;
};

/// Removes a region that an earlier process left behind. The path comes from JavaScript, so it is left alone
/// unless it has the form of a region's name.
void RemoveLeftoverRegion(const ShareMemoryDiff& diff);

}  // namespace HALVORAN_VIREO::slots
