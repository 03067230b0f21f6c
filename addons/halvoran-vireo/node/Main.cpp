/*
 * Builds the table of functions that the addon exports to JavaScript and registers it as a module.
 * AddExports ties each exported name to an operation of the mediator or its controller, to a
 * ScreenShare function, or to a free function such as those in Facade.cpp. An entry may also name
 * the parameters, choose words for a bool and ask for a report of the call. The two InstanceOf
 * overloads give the mediator and the controller as objects to run operations on.
 */
#include "addons/halvoran-vireo/src/Facade.h"
#include "addons/halvoran-vireo/src/Log.h"
#include "addons/halvoran-vireo/src/Reports.h"
#include "addons/halvoran-vireo/src/VireoEngineMediator.h"
#include "addons/halvoran-vireo/src/share/ScreenShare.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_VIREO {

// The tag carries no data and only picks the overload by class. Both overloads look the object up
// when they are called, so g_controller must be set by then.
VireoEngineMediator& InstanceOf(std::type_identity<VireoEngineMediator> /*owner*/) { return *g_controller; }

VireoEngineController& InstanceOf(std::type_identity<VireoEngineController> /*owner*/) {
  return g_controller->controller();
}

namespace {

using Mediator = VireoEngineMediator;
using Controller = VireoEngineController;
using nectra::Report;
using nectra::Wording;

// In each pair the word for true comes first. kEnable words an order and kEnabled a state, so one
// does not replace the other in a report.
constexpr Wording kEnable{"enable", "disable"};
constexpr Wording kEnabled{"enabled", "disabled"};
constexpr Wording kMuted{"muted", "unmuted"};
constexpr Wording kTrue{"true", "false"};
constexpr Report kCall = Report::kCall;

// The quoted names are what scripts call. They do not follow the C++ names: a rename in C++ leaves
// them as they are, while a changed string breaks the scripts that use it.
void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<&Controller::startPreview>("startPreview", {}, kCall);
  exports.Add<&Controller::stopPreview>("stopPreview", {}, kCall);
  exports.Add<&Mediator::destroy>("destroy");
  exports.Add<&initNativeLogger>("initNativeLogger");
  exports.Add<&nativeLog>("nativeLog");
  exports.Add<&initRTCSDKLogger>("initRTCSDKLogger");

  // joinChannel goes out as joinMeeting, to pair with leaveMeeting, so a search for the exported
  // name does not lead to the operation.
  exports.Add<&Mediator::joinChannel>("joinMeeting");
  // Not the mediator's own leaveChannel: the wrapper also tells scripts to drop the shared memory
  // and clears the streams.
  exports.Add<&leaveMeeting>("leaveMeeting");
  exports.Add<&Controller::connect>("connect", {}, kCall);
  exports.Add<&Controller::disconnect>("disconnect", {}, kCall);
  exports.Add<&Controller::disableVideo>("disableVideo", {}, kCall);
  exports.Add<&Controller::disableAudio>("disableAudio", {}, kCall);
  exports.Add<&Controller::enableVideo>("enableVideo", {}, kCall);
  exports.Add<&Controller::enableAudio>("enableAudio", {}, kCall);
  exports.Add<&Controller::enableLocalVideo>("enableLocalVideo", {{"enable", kEnable}}, kCall);
  exports.Add<&Controller::enableLocalAudio>("enableLocalAudio", {{"enable", kEnable}}, kCall);
  exports.Add<&Controller::muteLocalAudioStream>("muteLocalAudioStream", {{"isMute", kMuted}}, kCall);
  // The labels stand in the order of the parameters: the id first, plain, and then the bool with
  // its wording.
  exports.Add<&Controller::muteRemoteAudioStream>("muteRemoteAudioStream", {"uid", {"isMute", kMuted}},
                                                  kCall);
  exports.Add<&Controller::muteAllRemoteAudioStreams>("muteAllRemoteAudioStreams", {{"isMute", kMuted}},
                                                      kCall);
  exports.Add<&Controller::muteRemoteVideoStream>("muteRemoteVideoStream", {"uid", {"isMute", kMuted}},
                                                  kCall);
  exports.Add<&Controller::muteLocalVideoStream>("muteLocalVideoStream", {{"isMute", kMuted}}, kCall);
  exports.Add<&Controller::muteAllRemoteVideoStreams>("muteAllRemoteVideoStreams", {{"isMute", kMuted}},
                                                      kCall);
  exports.Add<&Controller::subscribe>("subscribe");
  exports.Add<&Controller::unsubscribe>("unsubscribe", {"streamID"}, kCall);

  exports.Add<&setLogProduction>("setLogProduction");
  exports.Add<&Controller::setClientRole>("setClientRole", {"role"}, kCall);
  exports.Add<&Controller::forceSetVideoProfiles>("forceSetVideoProfiles", {"profiles"}, kCall);
  exports.Add<&Controller::setAudioProfile>("setAudioProfile", {"audioProfile"}, kCall);
  exports.Add<&Controller::setHostName>("setHostName", {"host"}, kCall);
  exports.Add<&Controller::enableAutoSubscribe>("enableAutoSubscribe", {{"isAuto", kEnabled}}, kCall);
  // Sets how often the callback scheduler's timer repeats. The rate of screen capture is set by
  // scSetCaptureFps below.
  exports.Add<&setFPS>("setFPS");
  exports.Add<&Controller::setLogReportContext>("setLogReportContext", {"projectKey", "deviceID"}, kCall);
  exports.Add<&Controller::setSendVideoDynamicBitRate>("setSendVideoDynamicBitRate", {"bitRate"}, kCall);
  exports.Add<&Controller::setSendScreenDynamicBitRate>("setSendScreenDynamicBitRate", {"bitRate"}, kCall);

  exports.Add<&Controller::getVideoDevice>("getVideoDevice", {}, kCall);
  exports.Add<&Controller::getRTCSDKVersion>("getRTCSDKVersion");
  exports.Add<&Controller::getRecordingDevice>("getRecordingDevice");
  exports.Add<&Controller::getPlaybackDevice>("getPlaybackDevice", {}, kCall);
  exports.Add<&Controller::setVideoDevice>("setVideoDevice");
  exports.Add<&Controller::setPlaybackDevice>("setPlaybackDevice");
  exports.Add<&Controller::setRecordingDevice>("setRecordingDevice");
  exports.Add<&Controller::setPlaybackDeviceVolume>("setPlaybackDeviceVolume");
  exports.Add<&Controller::setRecordingDeviceVolume>("setRecordingDeviceVolume");
  // The controller writes a volume through a pointer, which a script cannot pass, so the two
  // getters are wrapped while the setters above go straight to the controller.
  exports.Add<&getPlaybackDeviceVolume>("getPlaybackDeviceVolume", {}, kCall);
  exports.Add<&getRecordingDeviceVolume>("getRecordingDeviceVolume", {}, kCall);

  exports.Add<&Controller::setAppVersion>("setAppVersion");
  exports.Add<&Controller::enableLocalPreview>("enableLocalPreview");
  exports.Add<&Controller::disableLocalPreview>("disableLocalPreview");
  exports.Add<&ScreenShare::setProcessTitle>("setProcessTitle");
  exports.Add<&ScreenShare::getProcessTitle>("getProcessTitle");

  exports.Add<&ScreenShare::GetDesktopList>("scGetDesktopList");
  exports.Add<&ScreenShare::GetWindowList>("scGetWindowList");
  exports.Add<&ScreenShare::GetDesktopThumbnail>("scGetDesktopThumbnail");
  exports.Add<&ScreenShare::GetWindowThumbnail>("scGetWindowThumbnail");
  exports.Add<&ScreenShare::GetDesktopThumbnailAllAsync>("scGetDesktopThumbnailAllAsync");
  exports.Add<&ScreenShare::GetWindowThumbnailAllAsync>("scGetWindowThumbnailAllAsync");
  exports.Add<&ScreenShare::GetWindowIcon>("scGetWindowIcon");
  exports.Add<&ScreenShare::GetCaptureFps>("scGetCaptureFps");
  // This and the next one are wrapped because the setting goes to both ScreenShare and the
  // mediator. Reading the rate back, as above, asks ScreenShare alone.
  exports.Add<&scSetCaptureFps>("scSetCaptureFps");
  exports.Add<&scSetCaptureFrameResolutionLimit>("scSetCaptureFrameResolutionLimit");
  // Sharing a desktop or a window takes an id alone and goes without audio; for a capture card the
  // script chooses.
  exports.Add<&scShareDesktop>("scShareDesktop");
  exports.Add<&scShareWindow>("scShareWindow");
  // nullptr holds the place of deviceID, so that the name and the wording fall on the second
  // parameter. The scope is fixed text, so a change of the function's signature does not reach it.
  exports.Add<&scShareCaptureCard>(
      "scShareCaptureCard", {nullptr, {"enableAudio", kTrue}},
      {.report = kCall,
       .log = &kLog,
       .scope = "int64_t HALVORAN_VIREO::scShareCaptureCard(const std::string &, bool)"});
  exports.Add<&Mediator::scSharePause>("scSharePause");
  exports.Add<&Mediator::scShareResume>("scShareResume");
  exports.Add<&Mediator::scShareStop>("scShareStop");
  exports.Add<&ScreenShare::AddIgnoreWindow>("scAddIgnoreWindow");
  exports.Add<&ScreenShare::RemoveIgnoreWindow>("scRemoveIgnoreWindow");
  exports.Add<&ScreenShare::ClearIgnoreWindow>("scClearIgnoreWindow");
  exports.Add<&ScreenShare::ShowCursor>("scShowCursor");

  exports.Add<&Controller::FilterUserFrame>("filterUserFrame", {}, kCall);
  // Wrapped to turn the script's list of records into the map that the controller takes.
  exports.Add<&setDnsResults>("setDnsResults");
  exports.Add<&Controller::setVendorType>("setVendorType", {"type"}, kCall);
  exports.Add<&Controller::setLocalScreenFrameCallback>("setLocalScreenFrameCallback", {"enable"}, kCall);
  exports.Add<&setEffectParam>("setEffectParam");
  exports.Add<&Controller::enableRtcLog>("enableRtcLog", {"enable"}, kCall);
  // Given a log and a scope of its own, like scShareCaptureCard. The function also logs a line
  // itself, with the same value.
  exports.Add<&enableFrameEncrypt>(
      "enableFrameEncrypt", {{"enable", kTrue}},
      {.report = kCall, .log = &kLog, .scope = "void HALVORAN_VIREO::enableFrameEncrypt(bool)"});
  exports.Add<&enableDebug>("enableDebug");

  // The controller does this one itself. The next three go through Facade.cpp, which handles the
  // case that there are no frame slots.
  exports.Add<&Controller::doUpdateShareMemory>("doUpdateShareMemory");
  exports.Add<&getShareMemoryInfo>("getShareMemoryInfo");
  exports.Add<&clearShareMemory>("clearShareMemory");
  exports.Add<&setMultiBufferNumber>("setMultiBufferNumber");
}

}  // namespace
}  // namespace HALVORAN_VIREO

// Stands outside the namespace, so both names are written in full. AddExports can be named here
// although it is in an unnamed namespace, because this is the same source file.
NECTRA_MODULE(HALVORAN_VIREO::AddExports, HALVORAN_VIREO::kLog)
