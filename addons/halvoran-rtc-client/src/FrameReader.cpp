#include "addons/halvoran-rtc-client/src/FrameReader.h"

#include "addons/halvoran-rtc-client/src/Client.h"
#include "libs/halvoran-log/src/Throttle.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_RTC_CLIENT {

void FrameReader::doUpdateShareMemory(ShareMemoryOperation op, const std::vector<ShareMemoryDiff>& diffs) {
  platform::main_queue::RequireMainThread();
  if (op == ShareMemoryOperation::kClearAll) {
    const size_t oldSize = m_sidSlotMap.size();
    m_sidSlotMap.clear();
    ClientLog().Info("doUpdateShareMemory - clear all share memories, old size: {}, now size: {}", oldSize,
                     m_sidSlotMap.size());
    return;
  }
  for (const ShareMemoryDiff& diff : diffs) {
    if (op == ShareMemoryOperation::kAdd) Add(diff);
    if (op == ShareMemoryOperation::kRemove) Remove(diff.sid);
    ClientLog().Info(
        "done doUpdateShareMemory - clientID: {}, op: {}, sid: {}, uid: {}, bufferSize: {}, isScreen: {}, "
        "now size: {}, path: {}",
        ThisClient().clientID, static_cast<int>(op), diff.sid, diff.uid, diff.bufferSize, diff.isScreen,
        m_sidSlotMap.size(), diff.path);
  }
}

std::vector<VideoFrame> FrameReader::getVideoFrames() {
  platform::main_queue::RequireMainThread();
  std::vector<VideoFrame> frames;
  for (auto& [sid, slot] : m_sidSlotMap) {
    if (!slot.IsValid()) continue;
    VideoFrame frame;
    const int status = slot.GetVideoFrame(frame);
    if (status == kCopied) {
      frames.push_back(std::move(frame));
      continue;
    }
    // A slot that has just been left out has said why.
    if (static HALVORAN_LOG::Throttle throttle; slot.IsValid() && throttle.Admit()) {
      kFrameLog.Info("getVideoFrames - GetVideoFrame status not ok: sid: {}, status: {}", sid, status);
    }
  }
  return frames;
}

void FrameReader::Add(const ShareMemoryDiff& diff) {
  const auto found = m_sidSlotMap.find(diff.sid);
  if (found == m_sidSlotMap.end()) {
    ClientLog().Info("doUpdateShareMemory - add new sharememory slot, sid: {}", diff.sid);
    MarkOldSlotInvalidByUid(diff);
    m_sidSlotMap.try_emplace(diff.sid, diff);
  } else if (Slot& slot = found->second; slot.Diff().path != diff.path) {
    ClientLog().Info(
        "doUpdateShareMemory - update existing sharememory slot, sid: {}, old path: {}, cur path: {}",
        diff.sid, slot.Diff().path, diff.path);
    slot = Slot(diff);
  }
}

void FrameReader::Remove(const std::string& sid) {
  const auto found = m_sidSlotMap.find(sid);
  if (found == m_sidSlotMap.end()) return;
  ClientLog().Info("doUpdateShareMemory - mark diff isValid false, sid: {}", sid);
  found->second.Invalidate();
}

void FrameReader::MarkOldSlotInvalidByUid(const ShareMemoryDiff& added) {
  std::erase_if(m_sidSlotMap, [&](const auto& entry) {
    const auto& [sid, slot] = entry;
    const ShareMemoryDiff& old = slot.Diff();
    if (old.uid != added.uid || old.isScreen != added.isScreen) return false;
    ClientLog().Info(
        "MarkOldShareMemoryInvalidByUid - uid: {}, old sid: {}, new sid: {}, isScreen1: {}, isScreen2: {}",
        added.uid, sid, added.sid, old.isScreen, added.isScreen);
    return true;
  });
}

}  // namespace HALVORAN_RTC_CLIENT
