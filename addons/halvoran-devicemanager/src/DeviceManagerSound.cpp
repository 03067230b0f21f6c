// The mediator's microphone test, speaker test and playback.
#include <chrono>

#include "addons/halvoran-devicemanager/src/DeviceManagerMediator.h"
#include "addons/halvoran-devicemanager/src/Log.h"
#include "libs/halvoran-common/src/DispatchQueue.h"
#include "libs/halvoran-common/src/FileUtil.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_DEVICEMANAGER {
namespace {

namespace FileUtil = HALVORAN_COMMON::FileUtil;
using Phase = RecordingDeviceTestPhase;

// Counted from just before the capture starts, so the recording itself is slightly shorter than
// these 4000 ms.
constexpr std::chrono::milliseconds kRecordingTime{4000};

}  // namespace

// Moves the test from idle to recording; the timer later moves it to playing back, and the end of
// the file to idle again. A second start during either phase fails and leaves the running test
// alone.
ErrorCode DeviceManagerMediator::startRecordingDeviceTest() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (!m_device || m_testPhase != Phase::kIdle) return ErrorCode::kFailure;
  kLog.Info("RecordingDevice Test: record a 3 seconds duration wav file");

  // The file is made here, and not by the writer, so that it is never readable by anybody else.
  const std::string path = FileUtil::generateTempFile("-HalvoranMicTestTempFile.wav");
  // Nothing has been changed yet, so a failure here needs no undoing.
  if (!FileUtil::CreatePrivateFile(path)) return ErrorCode::kFailure;
  // Path and phase are set before the capture starts, because `onRecordingFormat` reads both on
  // the audio thread and opens no file unless the phase is `kRecording`.
  m_testFilePath = path;
  m_testTimer.StartOnce(kRecordingTime, [this] { RecordingDeviceTestTimeoutHandler(); });
  setRecordingDeviceTestState(Phase::kRecording);

  bool permissionNeeded = false;
  const bool started = m_device->startRecordingCapture(permissionNeeded, this);
  // The phase is already `kRecording`, so the ordinary stop also cancels the timer and deletes the
  // file.
  if (!started) stopRecordingDeviceTest();
  return ResultOf(started);
}

// Succeeds when no test runs, so callers need not check first. Each phase stops its own stream
// before its file is closed and deleted.
ErrorCode DeviceManagerMediator::stopRecordingDeviceTest() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  switch (m_testPhase) {
    case Phase::kIdle: return ErrorCode::kSuccess;
    case Phase::kRecording: stopRecording(); break;
    case Phase::kPlayingBack:
      stopPlayback();
      m_reader->CloseFile();
      break;
  }
  finishRecordingDeviceTest();
  return ErrorCode::kSuccess;
}

ErrorCode DeviceManagerMediator::startPlayoutDeviceTest(const std::string& filePath) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return startPlayAudio(filePath, PlaybackMode::kLoop);
}

ErrorCode DeviceManagerMediator::stopPlayoutDeviceTest() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return stopPlayAudio();
}

ErrorCode DeviceManagerMediator::startPlayAudio(const std::string& filePath, PlaybackMode mode) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (!m_device) return ErrorCode::kFailure;
  stopPlayback();

  // The number is taken after `stopPlayback` has raised it. If it is 5 here and another start or
  // stop makes it 6, a late end of this file still carries 5 and is ignored.
  const auto onEnded = [this, playback = m_playback] {
    const auto stopIfCurrent = [=, this] {
      if (playback == m_playback) stopPlayAudio();
    };
    // `stopPlayAudio` requires the main thread, so the comparison and the stop are both made
    // there, where `m_playback` is changed.
    HALVORAN_COMMON::GCD::DispatchTaskToMainThread(stopIfCurrent, false);
  };
  if (m_reader->OpenFile(filePath.c_str(), onEnded) == 0) {
    m_reader->SetLoopMode(mode == PlaybackMode::kLoop);
    const HALVORAN_FORMAT::WavChunkFormat format = m_reader->GetWavChunkFormat();
    bool permissionNeeded = false;
    if (m_device->startPlayoutCapture(permissionNeeded,
                                      {0, static_cast<int32_t>(format.sampleRate), format.channels}, this)) {
      return ErrorCode::kSuccess;
    }
  }
  stopPlayAudio();  // nothing plays, so no end of a file would finish a microphone test
  return ErrorCode::kFailure;
}

// The file is closed and a test that plays back is finished whatever the device answers; the
// result tells only whether the device stopped. A test that is still recording goes on.
ErrorCode DeviceManagerMediator::stopPlayAudio() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (!m_device) return ErrorCode::kFailure;
  const bool stopped = stopPlayback();
  m_reader->CloseFile();
  if (m_testPhase == Phase::kPlayingBack) finishRecordingDeviceTest();
  return ResultOf(stopped);
}

// The handlers look up the reader and the writer at each call and do not check them, so both must
// exist whenever a stream runs.
void DeviceManagerMediator::installAudioHandlers() {
  m_device->setAudioFrameObserver(
      [this](int sampleRate, unsigned channels, unsigned /*bitsPerSample*/) {
        onRecordingFormat(sampleRate, channels);
      },
      [this](const void* samples, size_t frames) {
        return static_cast<int>(m_writer->SetFrameData(static_cast<const uint8_t*>(samples), frames));
      },
      [this](void* buffer, size_t frames) {
        return static_cast<int>(m_reader->GetNextFrameData(static_cast<uint8_t*>(buffer), frames));
      });
}

// Without a device it returns at once, since the steps below would dereference it; this covers the
// first `initManager` and a repeated `unInit`.
void DeviceManagerMediator::stopAllSound() {
  if (!m_device) return;
  stopRecordingDeviceTest();
  stopPlayAudio();
}

void DeviceManagerMediator::onRecordingFormat(int sampleRate, unsigned channels) {
  kLog.Info("recordChannels = {}, recordSampleRate = {}, recordingDeviceTestPhase = {}", channels, sampleRate,
            static_cast<int32_t>(m_testPhase));
  if (m_testPhase != Phase::kRecording) return;
  kLog.Info("recordChannels = {}, recordSampleRate = {}", channels, sampleRate);
  m_writer->OpenFile(m_testFilePath.c_str(), static_cast<int16_t>(channels), sampleRate,
                     HALVORAN_FORMAT::WavSampleFormat::kInt16,
                     HALVORAN_FORMAT::WavChannelFormat::kInterleaved);
}

// The recording is closed before the reader opens it. The phase changes before playback starts,
// because `stopPlayAudio` finishes the test only in `kPlayingBack`, be it at the end of the file
// or after a failed start.
void DeviceManagerMediator::RecordingDeviceTestTimeoutHandler() {
  const auto scope = kLog.Scope();
  kLog.Info("RecordingDevice Test: stop record and start play temp wav file");
  stopRecording();
  setRecordingDeviceTestState(Phase::kPlayingBack);
  // The path is passed by reference, and a failed start clears `m_testFilePath` on its way out, so
  // `startPlayAudio` must not read its argument after that.
  startPlayAudio(m_testFilePath, PlaybackMode::kOnce);
}

// The stream stops before the writer closes, as its handler writes through it. Stopping the timer
// keeps a cancelled test from starting its playback later.
void DeviceManagerMediator::stopRecording() {
  m_device->stopRecordingCapture(this);
  m_writer->CloseFile();
  m_testTimer.Stop();
}

// Raises the number even if nothing plays, which disowns any end still queued. Call it before
// closing or reopening the reader.
bool DeviceManagerMediator::stopPlayback() {
  ++m_playback;
  return m_device->stopPlayoutCapture(this);
}

// Expects the test's stream to be stopped and its file closed.
void DeviceManagerMediator::finishRecordingDeviceTest() {
  deleteTempRecordingFile();
  setRecordingDeviceTestState(Phase::kIdle);
}

void DeviceManagerMediator::setRecordingDeviceTestState(RecordingDeviceTestPhase phase) {
  const auto scope = kLog.Scope();
  m_testPhase = phase;
}

void DeviceManagerMediator::deleteTempRecordingFile() {
  const auto scope = kLog.Scope();
  FileUtil::DeleteFile(m_testFilePath);
  m_testFilePath.clear();
}

}  // namespace HALVORAN_DEVICEMANAGER
