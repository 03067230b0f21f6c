// screen-capture-bench LOG-FOLDER [WINDOW-TO-LEAVE-OUT]
// Shares the main display at 30 frames a second, converts what changes in each to I420 and prints its
// progress, until its input closes.

#include <cstdio>
#include <string>

#include "libs/halvoran-screencapture/src/BufferYUV.h"
#include "libs/halvoran-screencapture/src/ScreenCapture.h"

namespace {

using HALVORAN_SCREENCAPTURE::ScreenCapture;

// The counter and the buffer have no lock, so calls for frames must not overlap.
class Converter : public ScreenCapture::ShareListener {
 public:
  void OnStart() override {}
  void OnPause(SHARE_PAUSE_CAUSE) override {}
  void OnResume() override {}
  // The main thread sits in `getchar` and would not notice that the share has ended, so the
  // process is ended from here, without destructors or exit handlers.
  void OnStop() override { std::_Exit(1); }
  void OnFrame(uint64_t timestampMs, int32_t width, int32_t height, const uint8_t* data) override {
    // A frame that comes without a list of changes counts as changed all over. The temporary
    // vector lives until the call returns, so the span must not be kept.
    OnChangedFrame(timestampMs, width, height, data, std::vector{platform::Rect{0, 0, width, height}});
  }
  void OnChangedFrame(uint64_t, int32_t width, int32_t height, const uint8_t* data,
                      std::span<const platform::Rect> changed) override {
    m_buffer.TranslateARGB(width, height, data, changed);
    // Prints at frames 15, 30, 45 and so on, about twice a second at the full rate.
    if (++m_frames % 15 != 0) return;
    std::printf("frame=%d\n", m_frames);
    // Output to a pipe is buffered, and its reader would otherwise see the progress late.
    std::fflush(stdout);
  }

 private:
  int m_frames = 0;
  HALVORAN_SCREENCAPTURE::BufferYUV m_buffer;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  // Declared before `capture` and so destroyed after it, which keeps the listener alive as long as
  // the capture that calls it.
  Converter converter;
  ScreenCapture capture;
  capture.Initialize(argv[1], 0);
  capture.SetCaptureFPS(30);
  if (argc > 2) capture.AddIgnoreWindow({.windowId = std::stoll(argv[2])});

  std::vector<ScreenCapture::DesktopInfo> displays;
  capture.GetDesktopList(displays);
  if (displays.empty() || !capture.ShareDesktop(displays.front().id, &converter)) return 1;
  std::getchar();
}
