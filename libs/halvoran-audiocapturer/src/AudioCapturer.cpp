/*
 * Keeps the process's one capturer: creates it on demand, deletes it on request and gives the
 * user's output back at exit if it still exists.
 */
#include "libs/halvoran-audiocapturer/src/AudioCapturer.h"

#include <cstdlib>
#include <utility>

#include "libs/halvoran-audiocapturer/src/AudioCapturerMac.h"
#include "libs/halvoran-audiocapturer/src/Log.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_AUDIOCAPTURER {
namespace {

/// Owned, but not deleted at exit, when a share's threads may still call it.
constinit AudioCapturerMac* s_audioCapturer = nullptr;

void restoreOutputAtExit() {
  if (s_audioCapturer) s_audioCapturer->Abandon();
}

}  // namespace

AudioCapturer* AudioCapturer::Create() {
  const auto scope = kLog.Scope();
  // A static's initializer runs once, so creating the capturer again after `Destroy` does not
  // register the exit handler twice.
  [[maybe_unused]] static const int registered = std::atexit(restoreOutputAtExit);
  platform::main_queue::Attach();
  platform::main_queue::RequireMainThread();
  if (!s_audioCapturer) s_audioCapturer = new AudioCapturerMac;
  return s_audioCapturer;
}

void AudioCapturer::Destroy() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  // The pointer is cleared before the destructor runs, so nothing can find a half-destroyed
  // capturer through it. Without a capturer this deletes null, which does nothing.
  delete std::exchange(s_audioCapturer, nullptr);
}

void AudioCapturer::Init(const char* logDir, int logType) {
  platform::main_queue::RequireMainThread();
  if (logDir) kLog.Create(logType, logDir);
}

void AudioCapturer::SetAudioCaptureHandler(IAudioCaptureHandler* /*handler*/) {}

}  // namespace HALVORAN_AUDIOCAPTURER
