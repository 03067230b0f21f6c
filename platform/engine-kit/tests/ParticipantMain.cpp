// kit-participant <app id> <channel> <uid> [<width> <height>]
//
// A participant in a process of its own, which uses no device and stays until its input ends. With a size it
// sends 30 pictures a second as its camera, each starting with its 32-bit number, and receives nothing.
// Without one it prints the timestamp of each screen frame that it receives.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/engine-kit/include/VireoEngineKit.h"
#include "platform/engine-kit/tests/TestFrame.h"

namespace {

using namespace platform::engine_kit;

class Printer : public VireoVideoFrameObserver {
  bool OnScreenFrame(const VireoVideoFrameData& frame, const std::string&) override {
    return std::puts(std::to_string(frame.timestampMs).c_str()) >= 0;
  }
};

bool InputEnds(int withinMs) {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
  return poll(&input, 1, withinMs) > 0;
}

void SendPictures(VireoEngineKit& engine, int width, int height) {
  constexpr std::chrono::microseconds kPeriod{1'000'000 / 30};
  TestFrame frame(width, height);
  auto due = std::chrono::steady_clock::now();
  for (uint32_t number = 0; !InputEnds(0); ++number) {
    std::memcpy(frame.Luma(), &number, sizeof number);
    engine.pushExternalVideoFrame(frame.data);
    std::this_thread::sleep_until(due += kPeriod);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) return 2;
  const bool sends = argc == 6;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  static Printer printer;
  const auto engine = VireoEngineKit::sharedEngineWithAppId(argv[1], nullptr);
  engine->registerVideoFrameObserver(&printer);
  engine->disableAudio();
  engine->setExternalVideoSource(true);
  engine->enableLocalVideo(sends);
  engine->enableAutoSubscribe(!sends);
  if (engine->joinChannelByKey("", argv[2], "", argv[3], "") != kVireoOk) return 1;

  if (sends) {
    SendPictures(*engine, std::stoi(argv[4]), std::stoi(argv[5]));
  } else {
    InputEnds(-1);
  }
  return 0;  // without leaving: the end of the process has to see to that
}
