#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "libs/halvoran-capturecard/src/USBDevice.h"

namespace HALVORAN_CAPTURECARD {

/// Lists the attached USB devices of certain manufacturers. `Start` and `Add` may be called while another
/// thread lists; `Stop` only when no list is in use.
class USBDeviceManager {
 public:
  ~USBDeviceManager() { Stop(); }

  /// Sets up libusb's default context unless that is done. After a failure the next call tries again.
  bool Start();
  void Stop();

  void Add(const std::string& manufacturer);

  /// Opens every device on the bus, since only its own strings name its manufacturer. Empty unless started.
  std::vector<USBDeviceDesc> GetDevices();

 private:
  std::mutex m_mutex;  ///< Guards the rest. Not held while talking to a device.
  bool m_isStarted = false;
  std::set<std::string> m_manufacturers;
};

}  // namespace HALVORAN_CAPTURECARD
