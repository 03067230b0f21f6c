#include "addons/halvoran-remotecontrol/src/FakeMessageHostReader.h"

#include <fcntl.h>

#include "addons/halvoran-remotecontrol/src/CaptureFile.h"
#include "addons/halvoran-remotecontrol/src/Log.h"
#include "platform/base/include/OwnFolder.h"
#include "platform/base/include/Sleep.h"
#include "platform/base/include/ThreadName.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_REMOTECONTROL {
namespace {

constexpr int kEndLines = 5;

}  // namespace

int FakeMessageHostReader::Init(IInputInjector* injector) {
  platform::main_queue::RequireMainThread();
  if (Path().empty()) {
    kLog.Error("File URL is empty");
    return -1;
  }
  m_thread = {};
  // What is replayed is typed into the user's focused window. So it is read only from the file as the client
  // writes it: a regular file of the user's own, reached through no final link, in a folder of the user's
  // own. A pipe or a device under its name could block, or never end.
  if (Open(platform::OpenOwnFileIn(Path(), O_RDONLY), "rb") != 0) return -1;
  m_thread = std::jthread(Run, Stream(), injector);
  return 0;
}

int FakeMessageHostReader::UnInit() {
  platform::main_queue::RequireMainThread();
  m_thread = {};
  return Close();
}

void FakeMessageHostReader::Run(const std::stop_token& stop, std::FILE* stream, IInputInjector* injector) {
  platform::SetThreadName("input-replay");
  while (const auto record = stop.stop_requested() ? std::nullopt : ReadRecord(stream)) {
    const auto& [header, event] = *record;
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
      injector->InjectKeyEvent(*key);
    } else if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
      injector->InjectMouseEvent(*mouse);
    } else if (header.type != RecordType::kTouch) {
      std::printf("Wrong Message Type = %u\n", static_cast<unsigned>(header.type));
      continue;  // its delay means no more than its type
    }
    platform::Sleep(std::chrono::milliseconds(header.delayMs), stop);
  }
  // The viewer's keys and buttons are the viewer's no longer once the replay ends.
  injector->UnInit();
  for (int i = 0; i < kEndLines; ++i) std::printf("\r\n-------------- Inject Ended ---------------\r\n");
  std::fflush(stdout);
}

}  // namespace HALVORAN_REMOTECONTROL
