#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/include/ObserverList.h"
#include "platform/base/include/OutsideText.h"
#include "platform/engine-kit/include/VireoEngineDelegate.h"
#include "platform/engine-kit/include/VireoObservers.h"
#include "platform/engine-kit/linux/Bounds.h"
#include "platform/engine-kit/linux/EventLoop.h"
#include "platform/engine-kit/linux/Messages.h"
#include "platform/engine-kit/linux/Picture.h"
#include "platform/engine-kit/linux/Sound.h"

namespace platform::engine_kit {

/// The way from the engine's thread to the application. Each call is deferred to the end of the
/// current step and made in order, so that the application may call the engine back from it.
class Callbacks {
 public:
  Callbacks(EventLoop& loop, VireoEngineDelegate* delegate) : m_loop(loop), m_delegate(delegate) {}

  template <typename... Parameters, typename... Arguments>
  void Tell(void (VireoEngineDelegate::*method)(Parameters...), const Arguments&... arguments) {
    if (m_delegate) m_loop.Defer([=, this] { (m_delegate->*method)(arguments...); });
  }

  void Tell(void (AudioDeviceObserver::*method)()) {
    m_loop.Defer(
        [=, this] { deviceObserver.ForEach([&](AudioDeviceObserver& observer) { (observer.*method)(); }); });
  }

  /// Whatever of the line came from outside is shown escaped.
  void Log(const std::string& line) {
    Tell(&VireoEngineDelegate::didLogReport, std::string("kit"), Escaped(line));
  }
  /// For a line that a peer can cause as often as it likes. Each `kind`, a fixed text, has its own throttle.
  void LogFromPeer(std::string_view kind, std::string line) {
    if (auto passed = m_peerLines.Pass(kind, std::move(line))) Log(*passed);
  }
  /// For a line that says why an operation failed, which the application keeps even when it keeps no other.
  void LogFailure(const std::string& line) {
    Tell(&VireoEngineDelegate::didLogReport, std::string(kVireoFailureTag), Escaped(line));
  }

  void Show(StreamKind kind, Picture picture, std::string uid) {
    m_loop.Defer([this, kind, picture = std::move(picture), uid = std::move(uid)] {
      videoObserver.ForEach([&](VireoVideoFrameObserver& observer) {
        if (kind == StreamKind::kScreen) {
          observer.OnScreenFrame(picture.View(), uid);
        } else {
          observer.OnVideoFrame(picture.View(), uid);
        }
      });
    });
  }

  void Play(std::vector<int16_t> samples, std::string uid) {
    m_loop.Defer([this, samples = std::move(samples), uid = std::move(uid)] {
      audioObserver.ForEach(
          [&](VireoAudioFrameObserver& observer) { observer.OnAudioFrame(AudioView(samples), uid); });
    });
  }

  // One observer each at most. Taking one away waits for its call under way on another thread.
  platform::ObserverList<VireoVideoFrameObserver> videoObserver;
  platform::ObserverList<VireoAudioFrameObserver> audioObserver;  ///< Also called for the mix.
  platform::ObserverList<AudioDeviceObserver> deviceObserver;

 private:
  EventLoop& m_loop;
  VireoEngineDelegate* m_delegate;
  LineThrottles m_peerLines;  ///< The engine's thread's.
};

}  // namespace platform::engine_kit
