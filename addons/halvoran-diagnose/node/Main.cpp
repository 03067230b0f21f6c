#include "addons/halvoran-diagnose/src/DeviceInfo.h"
#include "addons/halvoran-diagnose/src/Log.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_DIAGNOSE {
namespace {

void init(const std::string& logPath, HALVORAN_LOG::PCSDKLogVersion logVersion) {
  kLog.Create(logVersion, logPath);
}

template <auto Getter>
std::string Query(const std::string& fallback) {
  return (DeviceInfo::getInstance()->*Getter)(fallback);
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<&Query<&DeviceInfo::getMAC>>("getMAC");
  exports.Add<&Query<&DeviceInfo::getOSVersion>>("getOsVersion");
  exports.Add<&Query<&DeviceInfo::getSKU>>("getSKU");
  exports.Add<&Query<&DeviceInfo::getSerial>>("getSerial");
  exports.Add<&Query<&DeviceInfo::getManufacturer>>("getManufacturer");
  exports.Add<&Query<&DeviceInfo::getModel>>("getModel");
}

}  // namespace
}  // namespace HALVORAN_DIAGNOSE

NECTRA_MODULE(HALVORAN_DIAGNOSE::AddExports, HALVORAN_DIAGNOSE::kLog)
