#include "addons/halvoran-remotecontrol/node/Records.h"
#include "addons/halvoran-remotecontrol/src/Client.h"
#include "addons/halvoran-remotecontrol/src/Host.h"
#include "addons/halvoran-remotecontrol/src/Log.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_REMOTECONTROL {
namespace {

RectangularAreaSize ToSize(int64_t width, int64_t height) {
  return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

int CreateClient(HALVORAN_LOG::PCSDKLogVersion version, const std::string& logPath) {
  kLog.Create(version, logPath);
  return Client::Init();
}

void DestroyClient() { Client::UnInit(); }

ErrorCode StartClient(int64_t x, int64_t y, int64_t width, int64_t height) {
  return Client::GetInstance().StartClient({static_cast<int32_t>(x), static_cast<int32_t>(y)},
                                           ToSize(width, height));
}

ErrorCode StopClient() { return Client::GetInstance().StopClient(); }

int HandleKeyEvent(const HalvoranKeyEvent& event) {
  return Client::GetInstance().HandleKeyEvent(ToKeyEvent(event));
}

int HandleMouseEvent(const HalvoranMouseEvent& event) {
  return Client::GetInstance().HandleMouseEvent(ToMouseEvent(event));
}

int CreateHost(const std::string& /*path*/) { return Host::Init(); }

void DestroyHost() { Host::UnInit(); }

ErrorCode StartHost(int64_t width, int64_t height) {
  return Host::GetInstance().StartHost(ToSize(width, height));
}

ErrorCode StopHost() { return Host::GetInstance().StopHost(); }

void AddExports(nectra::Exports& exports) {
  exports.Add<&CreateClient>("CreateClient");
  exports.Add<&DestroyClient>("DestroyClient");
  exports.Add<&StartClient>("StartClient");
  exports.Add<&StopClient>("StopClient");
  exports.Add<&HandleKeyEvent>("HandleKeyEvent");
  exports.Add<&HandleMouseEvent>("HandleMouseEvent");
  exports.Add<&CreateHost>("CreateHost");
  exports.Add<&DestroyHost>("DestroyHost");
  exports.Add<&StartHost>("StartHost");
  exports.Add<&StopHost>("StopHost");
}

}  // namespace
}  // namespace HALVORAN_REMOTECONTROL

NECTRA_MODULE(HALVORAN_REMOTECONTROL::AddExports, HALVORAN_REMOTECONTROL::kLog)
