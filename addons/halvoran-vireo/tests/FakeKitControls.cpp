// The fake kit as a test sees it: what it was told, what it answers, and one function for each callback.

#include <future>
#include <utility>

#include "addons/halvoran-vireo/src/Records.h"
#include "addons/halvoran-vireo/tests/FakeKit.h"
#include "libs/nectra/src/Exports.h"

namespace fake_kit {
namespace {

using Delegate = VireoEngineDelegate;

std::vector<std::string> takeMessages() {
  const std::scoped_lock lock(Kit().mutex);
  return std::exchange(Kit().messages, {});
}

/// Sets the result of every message. With any but 0, the kit also makes no engine.
void answer(int result) {
  const std::scoped_lock lock(Kit().mutex);
  Kit().result = result;
}

/// Like a real kit, this one calls back on a thread of its own.
auto OnKitThread(auto&&... call) { return std::async(std::launch::async, call...).get(); }

// The kit's values, made of what JavaScript can pass.

NECTRA_RECORD(Stream, (std::string, uid), (std::string, sid), (bool, isScreen),
              (std::vector<HALVORAN_VIREO::Resolution>, profiles));

template <typename T>
struct FromScript {
  using Type = T;
  static T Make(T value) { return value; }
};

template <nectra::Enumeration T>
struct FromScript<T> {
  using Type = int64_t;
  static T Make(int64_t value) { return static_cast<T>(value); }
};

template <>
struct FromScript<VireoSize> {
  using Type = std::vector<double>;
  static VireoSize Make(const Type& size) { return {size.at(0), size.at(1)}; }
};

template <>
struct FromScript<VireoSubscribeConfig> {
  using Type = HALVORAN_VIREO::StreamSubscribedConfig;
  static VireoSubscribeConfig Make(const Type& config) {
    return {config.subscribeVideo, config.subscribeAudio, config.videoIndex};
  }
};

template <>
struct FromScript<VireoStream> {
  using Type = Stream;
  static VireoStream Make(const Stream& from) {
    VireoStream stream{.uid = from.uid, .streamId = from.sid, .hasVideo = true, .isScreen = from.isScreen};
    for (const auto& [width, height, maxKbps, frameRate, scaleMode] : from.profiles) {
      stream.streamProfiles.push_back(
          {width, height, frameRate, maxKbps, static_cast<VireoScaleMode>(scaleMode)});
    }
    return stream;
  }
};

template <>
struct FromScript<std::vector<VireoAudioVolumeInfo>> {
  using Type = std::vector<HALVORAN_VIREO::AudioVolumeChangeData>;
  static std::vector<VireoAudioVolumeInfo> Make(const Type& from) {
    std::vector<VireoAudioVolumeInfo> speakers;
    for (const auto& [uid, volume] : from) speakers.push_back({uid, volume});
    return speakers;
  }
};

/// The fields count up from the given number.
template <>
struct FromScript<VireoStats> {
  using Type = uint32_t;
  static VireoStats Make(uint32_t n) {
    return {n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8, n + 9, 0.25, 0.5};
  }
};

template <auto Callback>
struct Play;

template <typename... Parameters, void (Delegate::*Callback)(Parameters...)>
struct Play<Callback> {
  static void Call(typename FromScript<std::remove_cvref_t<Parameters>>::Type... arguments) {
    OnKitThread(Callback, Kit().delegate, FromScript<std::remove_cvref_t<Parameters>>::Make(arguments)...);
  }
};

/// Hands in a picture of type 7, turned by 90 degrees, whose rows of Y, U and V end in 8, 4 and 2 spare
/// bytes.
template <auto Callback>
bool PlayFrame(const std::string& uid, int width, int height, int luma) {
  const std::vector<uint8_t> y(static_cast<size_t>(width + 8) * height, luma);
  const std::vector<uint8_t> chroma(y.size(), 128);
  const VireoVideoFrameData frame{.type = 7,
                                  .width = width,
                                  .height = height,
                                  .rotation = 90,
                                  .yStride = width + 8,
                                  .uStride = width / 2 + 4,
                                  .vStride = width / 2 + 2,
                                  .yBuffer = y.data(),
                                  .uBuffer = chroma.data(),
                                  .vBuffer = chroma.data()};
  return OnKitThread(Callback, Kit().videoObserver, frame, uid);
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&takeMessages>("takeMessages");
  exports.Add<&answer>("answer");
  exports.Add<&PlayFrame<&VireoVideoFrameObserver::OnVideoFrame>>("videoFrame");
  exports.Add<&PlayFrame<&VireoVideoFrameObserver::OnScreenFrame>>("screenFrame");

#define ADD_CALLBACK(name) exports.Add<&Play<&Delegate::name>::Call>(#name)
  ADD_CALLBACK(didOccurWarning);
  ADD_CALLBACK(didOccurError);
  ADD_CALLBACK(didLogReport);
  ADD_CALLBACK(didJoinChannel);
  ADD_CALLBACK(didRejoinChannel);
  ADD_CALLBACK(connectionDidInterrupted);
  ADD_CALLBACK(connectionDidLost);
  ADD_CALLBACK(websocketDisconnect);
  ADD_CALLBACK(didJoinedOfUid);
  ADD_CALLBACK(didOfflineOfUid);
  ADD_CALLBACK(didVideoMuted);
  ADD_CALLBACK(didAudioMuted);
  ADD_CALLBACK(didVideoEnabled);
  ADD_CALLBACK(didAudioEnabled);
  ADD_CALLBACK(didLocalVideoEnabled);
  ADD_CALLBACK(didLocalAudioEnabled);
  ADD_CALLBACK(didStreamAdded);
  ADD_CALLBACK(didStreamRemoved);
  ADD_CALLBACK(didStreamSubscribed);
  ADD_CALLBACK(didStreamSizeChange);
  ADD_CALLBACK(firstLocalVideoFrameWithSize);
  ADD_CALLBACK(firstLocalScreenFrameWithSize);
  ADD_CALLBACK(firstRemoteVideoFrameOfUid);
  ADD_CALLBACK(firstRemoteScreenFrameOfUid);
  ADD_CALLBACK(firstRemoteAudioFrameOfUid);
  ADD_CALLBACK(reportRtcStats);
  ADD_CALLBACK(reportAudioVolumeIndicationOfSpeakers);
  ADD_CALLBACK(networkQuality);
}

}  // namespace
}  // namespace fake_kit

NECTRA_MODULE(fake_kit::AddExports)
