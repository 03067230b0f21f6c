#include "addons/halvoran-uss/src/UssManager.h"
#include "libs/nectra/src/CallbackScheduler.h"
#include "libs/nectra/src/Event.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_USS {
namespace {

enum class UssStatus : int32_t { kOk = 0, kFailed = -1 };

using UssCode = RecvListener::Code;

/// Any number: this addon keeps no log.
enum class PCSDKLogVersion : int32_t {};

NECTRA_EVENT(Callback_ussData, "USS_DATA", (UssCode, code), (std::string, shareKey));

class UssRecvListener final : public RecvListener {
  void OnRecvData(Code code, const std::string& shareKey) override {
    Callback_ussData().set_code(code).set_shareKey(shareKey).Emit();
  }
};

constinit UssRecvListener g_ussRecvListener;

UssStatus StatusOf(bool succeeded) { return succeeded ? UssStatus::kOk : UssStatus::kFailed; }

int64_t init(const std::string& /*logPath*/, PCSDKLogVersion /*logVersion*/) {
  nectra::CallbackScheduler::GetInstance()->AddLoopListener([] { UssManager::GetInstance()->Tick(); });
  return 0;
}

UssStatus ussStart(const std::string& shareKey) {
  return StatusOf(UssManager::GetInstance()->SendStart(shareKey));
}

UssStatus ussUpdate(const std::string& shareKey) {
  UssManager::GetInstance()->SendUpdate(shareKey);
  return UssStatus::kOk;
}

UssStatus ussStop() {
  UssManager::GetInstance()->SendStop();
  return UssStatus::kOk;
}

UssStatus ussReceive(int64_t timeoutMs) {
  return StatusOf(UssManager::GetInstance()->RecvStart(static_cast<int32_t>(timeoutMs), g_ussRecvListener));
}

UssStatus ussReceiveStop() {
  UssManager::GetInstance()->RecvStop();
  return UssStatus::kOk;
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<&ussStart>("ussStart");
  exports.Add<&ussUpdate>("ussUpdate");
  exports.Add<&ussStop>("ussStop");
  exports.Add<&ussReceive>("ussReceive");
  exports.Add<&ussReceiveStop>("ussReceiveStop");
}

}  // namespace
}  // namespace HALVORAN_USS

NECTRA_MODULE(HALVORAN_USS::AddExports)
