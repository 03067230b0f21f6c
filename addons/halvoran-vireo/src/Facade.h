// The JavaScript functions that have steps of their own. All others are single operations of the mediator,
// the controller or the share bridge, which the export table names directly. index.d.ts documents both kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "addons/halvoran-vireo/src/Records.h"
#include "libs/halvoran-log/src/HalvoranLogEntry.h"

namespace HALVORAN_VIREO {

using HALVORAN_LOG::PCSDKLogVersion;

int init(const std::string& appId, const std::string& logPath, const std::string& serverName,
         bool enableRtcLog, PCSDKLogVersion logVersion);
int setFPS(int64_t fps);
void enableDebug(bool enable);

int initNativeLogger(const std::string& fileName, const std::string& logPath, PCSDKLogVersion logVersion);
int initRTCSDKLogger(const std::string& fileName, const std::string& logPath, PCSDKLogVersion logVersion);
int nativeLog(LogLevel level, const std::string& message);
int setLogProduction(bool production);

int leaveMeeting();
uint32_t getPlaybackDeviceVolume();
uint32_t getRecordingDeviceVolume();
void setDnsResults(const std::vector<Dns>& results);
int setEffectParam(double first, double second, double third);

int scShareDesktop(int desktopId);
int scShareWindow(int windowId);
int scShareCaptureCard(const std::string& deviceID, bool enableAudio);
void scSetCaptureFps(int fps);
void scSetCaptureFrameResolutionLimit(const CaptureFrameResolutionLimit& limit);

void enableFrameEncrypt(bool enable);
std::vector<ShareMemoryDiff> getShareMemoryInfo();
void clearShareMemory(const std::vector<ShareMemoryDiff>& diffs);
void setMultiBufferNumber(int64_t num);

}  // namespace HALVORAN_VIREO
