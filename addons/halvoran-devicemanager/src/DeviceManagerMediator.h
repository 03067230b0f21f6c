#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addons/halvoran-devicemanager/src/Records.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"
#include "libs/halvoran-format/src/WavFormatReader.h"
#include "libs/halvoran-format/src/WavFormatWriter.h"
#include "libs/halvoran-hid/src/HIDDeviceManager.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_DEVICEMANAGER {

enum class RecordingDeviceTestPhase : int32_t { kIdle = 0, kRecording = 1, kPlayingBack = 2 };

/// Does the work behind the addon's functions, on the JavaScript thread. Before `initManager` there are no
/// devices: ids and lists are empty, volumes are 0, and whatever would change something fails.
class DeviceManagerMediator {
 public:
  static DeviceManagerMediator* getInstance();

  /// Starts afresh, after stopping whatever plays or records.
  void initManager(const std::string& logPath, int logVersion);
  /// Runs when the process exits, so that no recording is left behind.
  ErrorCode unInit();

  std::string getVideoDevice();
  std::string getRecordingDevice();
  std::string getPlayoutDevice();
  std::vector<DeviceInfo> getVideoDevices();
  std::vector<DeviceInfo> getRecordingDevices();
  std::vector<DeviceInfo> getPlayoutDevices();
  std::vector<DeviceInfo> getCaptureCardSignals();

  ErrorCode setVideoDevice(const std::string& deviceId);
  ErrorCode setPlayoutDevice(const std::string& deviceId, bool setSystemDefaultDevice);
  /// Also puts out the mute light of whichever microphone is current afterwards.
  ErrorCode setRecordingDevice(const std::string& deviceId, bool setSystemDefaultDevice);

  /// A volume is taken as JavaScript gives it, and reported so; the device is given its lower 32 bits.
  ErrorCode setPlayoutDeviceVolume(int64_t volume);
  ErrorCode setRecordingDeviceVolume(int64_t volume);
  ErrorCode setSystemPlayoutDeviceVolume(int64_t volume);
  int getPlayoutDeviceVolume();
  int getRecordingDeviceVolume();

  ErrorCode setCurrentPlaybackMute(bool mute);
  /// Switches the mute light of the current microphone's headset, and leaves the microphone as it is.
  ErrorCode setCurrentRecordingMute(bool mute);

  // The rest is in DeviceManagerSound.cpp.

  /// Records into a file in the home folder, plays it back once and deletes it.
  ErrorCode startRecordingDeviceTest();
  ErrorCode stopRecordingDeviceTest();
  ErrorCode startPlayoutDeviceTest(const std::string& filePath);
  ErrorCode stopPlayoutDeviceTest();
  /// Replaces what is playing.
  ErrorCode startPlayAudio(const std::string& filePath, PlaybackMode mode);
  ErrorCode stopPlayAudio();

 private:
  using ListGetter =
      bool (HALVORAN_DEVICE::HalvoranDevice::*)(std::vector<HALVORAN_DEVICE::DeviceInfo>&) const;

  static ErrorCode ResultOf(bool succeeded) { return succeeded ? ErrorCode::kSuccess : ErrorCode::kFailure; }

  void initHalvoranDevice();
  void initHIDDeviceManager(const std::string& logPath, int logVersion);
  void onHeadsetMute(const std::string& headsetId, bool mute);
  std::vector<DeviceInfo> listDevices(ListGetter getter);

  void installAudioHandlers();
  void stopAllSound();
  void onRecordingFormat(int sampleRate, unsigned channels);
  void RecordingDeviceTestTimeoutHandler();
  void stopRecording();
  bool stopPlayback();
  void finishRecordingDeviceTest();
  void setRecordingDeviceTestState(RecordingDeviceTestPhase phase);
  void deleteTempRecordingFile();

  // The audio threads use the reader, the writer, the phase and the path without a lock: this thread touches
  // them only while the stream that uses them is stopped.
  std::unique_ptr<HALVORAN_DEVICE::HalvoranDevice> m_device;
  std::unique_ptr<HALVORAN_FORMAT::WavFormatReader> m_reader;
  std::unique_ptr<HALVORAN_FORMAT::WavFormatWriter> m_writer;
  std::unique_ptr<HALVORAN_HID::HIDDeviceManager> m_headsets;
  RecordingDeviceTestPhase m_testPhase = RecordingDeviceTestPhase::kIdle;
  std::string m_testFilePath;
  platform::main_queue::Timer m_testTimer;
  /// Counts the playbacks that were stopped, so that the late end of one cannot stop the next.
  uint64_t m_playback = 0;
};

}  // namespace HALVORAN_DEVICEMANAGER
