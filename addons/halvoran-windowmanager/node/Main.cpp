#include "addons/halvoran-windowmanager/src/Log.h"
#include "addons/halvoran-windowmanager/src/WindowManager.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/nectra/src/CallbackScheduler.h"
#include "libs/nectra/src/Exports.h"
#include "libs/nectra/src/NectraLogger.h"
#include "platform/desktop/include/EventPump.h"

namespace HALVORAN_WINDOWMANAGER {

using nectra::CallScopedBuffer;
using nectra::NectraLogger;

// The log names these functions by their signatures, so they stay out of an unnamed namespace.

static WindowManager& Manager() { return *HALVORAN_COMMON::Singleton<WindowManager>::GetInstance(); }

static std::span<const char> BytesOf(const CallScopedBuffer<char>& buffer) {
  return {buffer.data, buffer.length};
}

static WindowHandle HandleIn(const CallScopedBuffer<char>& buffer) {
  return ReadHandle(BytesOf(buffer)).value_or(0);
}

static ErrorCode init(const std::string& logDir, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  kLog.Create(logVersion, logDir, "WINDOWMANAGER");
  const auto scope = kLog.Scope();
  NectraLogger::GetInstance()->LogInfoSync({{"moduleName", "windowmanager"}, {"apiName", "init"}});
  [[maybe_unused]] static const int pump =
      nectra::CallbackScheduler::GetInstance()->AddLoopListener(platform::desktop::PumpEvents);
  return ErrorCode::kSuccess;
}

static ErrorCode setWinKiosk(const CallScopedBuffer<char>& handle) {
  const auto scope = kLog.Scope();
  return Manager().setWinKiosk(HandleIn(handle));
}

static ErrorCode setWinTopOnFullscreen(const CallScopedBuffer<char>& handle) {
  const auto scope = kLog.Scope();
  return Manager().setWinTopOnFullscreen(BytesOf(handle));
}

static ErrorCode cancelWinKiosk(const CallScopedBuffer<char>& handle) {
  const auto scope = kLog.Scope();
  return Manager().cancelWinKiosk(HandleIn(handle));
}

static ErrorCode cancelWinTopOnFullscreen(const CallScopedBuffer<char>& handle) {
  const auto scope = kLog.Scope();
  return Manager().cancelWinTopOnFullscreen(BytesOf(handle));
}

static ErrorCode setWinTool(const CallScopedBuffer<char>& /*handle*/) {
  const auto scope = kLog.Scope();
  return ErrorCode::kSuccess;
}

static ErrorCode setWindowOwner(const CallScopedBuffer<char>& handle, int64_t ownerWindowNumber) {
  const auto scope = kLog.Scope();
  return Manager().SetWindowOwner(HandleIn(handle), static_cast<uint64_t>(ownerWindowNumber));
}

static ErrorCode cancelWindowOwner(const CallScopedBuffer<char>& handle) {
  const auto scope = kLog.Scope();
  return Manager().CancelWindowOwner(HandleIn(handle));
}

static ErrorCode showCursor(bool show) {
  const auto scope = kLog.Scope();
  Manager().ShowCursor(show);
  return ErrorCode::kSuccess;
}

static void AddExports(nectra::Exports& exports) {
  using nectra::Report;
  // init reports itself, since its report names the module first.
  exports.Add<&init>("init");
  exports.Add<&setWinKiosk>("setWinKiosk", {}, Report::kCall);
  exports.Add<&setWinTopOnFullscreen>("setWinTopOnFullscreen", {}, Report::kCall);
  exports.Add<&cancelWinKiosk>("cancelWinKiosk", {}, Report::kCall);
  exports.Add<&cancelWinTopOnFullscreen>("cancelWinTopOnFullscreen", {}, Report::kCall);
  exports.Add<&setWinTool>("setWinTool");
  exports.Add<&setWindowOwner>("setWindowOwner");
  exports.Add<&cancelWindowOwner>("cancelWindowOwner");
  exports.Add<&showCursor>("showCursor");
}

}  // namespace HALVORAN_WINDOWMANAGER

NECTRA_MODULE(HALVORAN_WINDOWMANAGER::AddExports, HALVORAN_WINDOWMANAGER::kLog)
