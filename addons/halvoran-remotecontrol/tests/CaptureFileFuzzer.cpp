#include <cstdlib>
#include <vector>

#include "addons/halvoran-remotecontrol/src/CaptureFile.h"
#include "addons/halvoran-remotecontrol/src/InputInjector.h"
#include "platform/base/include/Owned.h"

using namespace HALVORAN_REMOTECONTROL;

/// Replays the bytes without their delays.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsetenv("DISPLAY");  // none of this may reach the user's desktop
  std::vector<uint8_t> bytes(data, data + size);
  const platform::Owned<std::FILE, &std::fclose> stream(fmemopen(bytes.data(), size, "rb"));

  InputInjector injector(*CoordinateConverterHost::Create({1, 1}));
  injector.Init();
  size_t records = 0;
  while (const auto record = ReadRecord(stream.get())) {
    if (++records > size / sizeof(RecordHeader)) std::abort();
    if (const auto* key = std::get_if<KeyEvent>(&record->event)) injector.InjectKeyEvent(*key);
    if (const auto* mouse = std::get_if<MouseEvent>(&record->event)) injector.InjectMouseEvent(*mouse);
  }
  return 0;
}
