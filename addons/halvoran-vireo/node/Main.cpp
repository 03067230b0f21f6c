#include "addons/halvoran-vireo/node/Forward.h"
#include "addons/halvoran-vireo/src/Facade.h"
#include "addons/halvoran-vireo/src/share/ScreenShare.h"
#include "libs/nectra/src/Exports.h"

namespace HALVORAN_VIREO {
namespace {

using Mediator = VireoEngineMediator;
using Controller = VireoEngineController;

void AddExports(nectra::Exports& exports) {
  exports.Add<&init>("init");
  exports.Add<Forward<&Controller::startPreview>>("startPreview");
  exports.Add<Forward<&Controller::stopPreview>>("stopPreview");
  exports.Add<Forward<&Mediator::destroy>>("destroy");
  exports.Add<&initNativeLogger>("initNativeLogger");
  exports.Add<&nativeLog>("nativeLog");
  exports.Add<&initRTCSDKLogger>("initRTCSDKLogger");

  exports.Add<Forward<&Mediator::joinChannel>>("joinMeeting");
  exports.Add<&leaveMeeting>("leaveMeeting");
  exports.Add<Forward<&Controller::connect>>("connect");
  exports.Add<Forward<&Controller::disconnect>>("disconnect");
  exports.Add<Forward<&Controller::disableVideo>>("disableVideo");
  exports.Add<Forward<&Controller::disableAudio>>("disableAudio");
  exports.Add<Forward<&Controller::enableVideo>>("enableVideo");
  exports.Add<Forward<&Controller::enableAudio>>("enableAudio");
  exports.Add<Forward<&Controller::enableLocalVideo>>("enableLocalVideo");
  exports.Add<Forward<&Controller::enableLocalAudio>>("enableLocalAudio");
  exports.Add<Forward<&Controller::muteLocalAudioStream>>("muteLocalAudioStream");
  exports.Add<Forward<&Controller::muteRemoteAudioStream>>("muteRemoteAudioStream");
  exports.Add<Forward<&Controller::muteAllRemoteAudioStreams>>("muteAllRemoteAudioStreams");
  exports.Add<Forward<&Controller::muteRemoteVideoStream>>("muteRemoteVideoStream");
  exports.Add<Forward<&Controller::muteLocalVideoStream>>("muteLocalVideoStream");
  exports.Add<Forward<&Controller::muteAllRemoteVideoStreams>>("muteAllRemoteVideoStreams");
  exports.Add<Forward<&Controller::subscribe>>("subscribe");
  exports.Add<Forward<&Controller::unsubscribe>>("unsubscribe");

  exports.Add<&setLogProduction>("setLogProduction");
  exports.Add<Forward<&Controller::setClientRole>>("setClientRole");
  exports.Add<Forward<&Controller::forceSetVideoProfiles>>("forceSetVideoProfiles");
  exports.Add<&Controller::setAudioProfile>("setAudioProfile");
  exports.Add<&Controller::setHostName>("setHostName");
  exports.Add<Forward<&Controller::enableAutoSubscribe>>("enableAutoSubscribe");
  exports.Add<&setFPS>("setFPS");
  exports.Add<&Controller::setLogReportContext>("setLogReportContext");
  exports.Add<Forward<&Controller::setSendVideoDynamicBitRate>>("setSendVideoDynamicBitRate");
  exports.Add<Forward<&Controller::setSendScreenDynamicBitRate>>("setSendScreenDynamicBitRate");

  exports.Add<Forward<&Controller::getVideoDevice>>("getVideoDevice");
  exports.Add<&Controller::getRTCSDKVersion>("getRTCSDKVersion");
  exports.Add<Forward<&Controller::getRecordingDevice>>("getRecordingDevice");
  exports.Add<Forward<&Controller::getPlaybackDevice>>("getPlaybackDevice");
  exports.Add<Forward<&Controller::setVideoDevice>>("setVideoDevice");
  exports.Add<Forward<&Controller::setPlaybackDevice>>("setPlaybackDevice");
  exports.Add<Forward<&Controller::setRecordingDevice>>("setRecordingDevice");
  exports.Add<Forward<&Controller::setPlaybackDeviceVolume>>("setPlaybackDeviceVolume");
  exports.Add<Forward<&Controller::setRecordingDeviceVolume>>("setRecordingDeviceVolume");
  exports.Add<&getPlaybackDeviceVolume>("getPlaybackDeviceVolume");
  exports.Add<&getRecordingDeviceVolume>("getRecordingDeviceVolume");

  exports.Add<Forward<&Controller::setAppVersion>>("setAppVersion");
  exports.Add<Forward<&Controller::enableLocalPreview>>("enableLocalPreview");
  exports.Add<Forward<&Controller::disableLocalPreview>>("disableLocalPreview");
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
  exports.Add<&scSetCaptureFps>("scSetCaptureFps");
  exports.Add<&scSetCaptureFrameResolutionLimit>("scSetCaptureFrameResolutionLimit");
  exports.Add<&scShareDesktop>("scShareDesktop");
  exports.Add<&scShareWindow>("scShareWindow");
  exports.Add<&scShareCaptureCard>("scShareCaptureCard");
  exports.Add<Forward<&Mediator::scSharePause>>("scSharePause");
  exports.Add<Forward<&Mediator::scShareResume>>("scShareResume");
  exports.Add<Forward<&Mediator::scShareStop>>("scShareStop");
  exports.Add<&ScreenShare::AddIgnoreWindow>("scAddIgnoreWindow");
  exports.Add<&ScreenShare::RemoveIgnoreWindow>("scRemoveIgnoreWindow");
  exports.Add<&ScreenShare::ClearIgnoreWindow>("scClearIgnoreWindow");
  exports.Add<&ScreenShare::ShowCursor>("scShowCursor");

  exports.Add<Forward<&Controller::FilterUserFrame>>("filterUserFrame");
  exports.Add<&setDnsResults>("setDnsResults");
  exports.Add<&Controller::setVendorType>("setVendorType");
  exports.Add<Forward<&Controller::setLocalScreenFrameCallback>>("setLocalScreenFrameCallback");
  exports.Add<&setEffectParam>("setEffectParam");
  exports.Add<Forward<&Controller::enableRtcLog>>("enableRtcLog");
  exports.Add<&enableFrameEncrypt>("enableFrameEncrypt");
  exports.Add<&enableDebug>("enableDebug");

  exports.Add<Forward<&Controller::doUpdateShareMemory>>("doUpdateShareMemory");
  exports.Add<&getShareMemoryInfo>("getShareMemoryInfo");
  exports.Add<&clearShareMemory>("clearShareMemory");
  exports.Add<&setMultiBufferNumber>("setMultiBufferNumber");
}

}  // namespace
}  // namespace HALVORAN_VIREO

NECTRA_MODULE(HALVORAN_VIREO::AddExports)
