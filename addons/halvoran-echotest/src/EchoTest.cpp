#include "addons/halvoran-echotest/src/EchoTest.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>

#include "libs/halvoran-common/src/DispatchQueue.h"
#include "libs/halvoran-common/src/Singleton.h"
#include "platform/base/include/Clock.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_ECHOTEST {
namespace {

using HALVORAN_COMMON::GCD;

/// Only the end of a file moves a test on, and that never comes once the speaker or the sound server has
/// gone.
constexpr int kStallSeconds = 5;

/// A microphone that has gone just stops delivering, which must not pass for the absence of an echo.
constexpr int64_t kRecordingLostMs = 1000;

EchoTestStatus StatusOf(EchoTestErrno code) {
  switch (code) {
    case EchoTestErrno::kSuccess: return EchoTestStatus::kNoEcho;
    case EchoTestErrno::kAlreadyRunning:
    case EchoTestErrno::kInvalidInput: return EchoTestStatus::kInternalError;
    case EchoTestErrno::kResidualAboveNoise:
    case EchoTestErrno::kEchoFound: return EchoTestStatus::kEcho;
    default: return EchoTestStatus::kInconclusive;
  }
}

bool IsRecording(EchoTest::TestStage stage) {
  return stage == EchoTest::TestStage::kNoise || stage == EchoTest::TestStage::kResidual;
}

/// A zero-filled state, or none when memory is short: the recording thread must not throw.
std::unique_ptr<EchoTestState> NewDetectorState() noexcept {
  try {
    return std::unique_ptr<EchoTestState>(new (std::nothrow) EchoTestState());
  } catch (const std::bad_alloc&) {
    return nullptr;  // the storage of its window, which the state makes for itself
  }
}

/// The frames of each piece when a block of `frames` is cut into the fewest pieces that the detector takes,
/// all alike as far as the block allows. A microphone of many channels and a high rate delivers more samples
/// in a block than the detector takes at once.
size_t FramesPerPiece(size_t frames, unsigned channels) {
  const size_t mostFrames = std::max<size_t>(EchoTestState::kMaxFrameSamples / channels, 1);
  const size_t pieces = (frames + mostFrames - 1) / mostFrames;
  return pieces == 0 ? frames : (frames + pieces - 1) / pieces;
}

}  // namespace

EchoTest* EchoTest::getInstance() {
  platform::main_queue::RequireMainThread();
  return HALVORAN_COMMON::Singleton<EchoTest>::GetInstance();
}

EchoTest::~EchoTest() {
  platform::main_queue::RequireMainThread();
  if (m_device) {
    stopEchoTest();
    unInitAudioDevice();
  }
  ++*m_testsStopped;
}

void EchoTest::initManager(const std::string& logPath, int logVersion) {
  platform::main_queue::RequireMainThread();
  kLog.Create(logVersion, logPath);
  kLog.Info("processId: {}", getpid());
  if (m_device) {
    stopEchoTest();
    unInitAudioDevice();
  }
  m_device = std::make_unique<HALVORAN_DEVICE::HalvoranDevice>(logPath, logVersion);
  m_reader.setLogPath(logPath, logVersion);
  initAudioDevice();
}

void EchoTest::initAudioDevice() {
  const auto scope = kLog.Scope();
  bool recordingAvailable = false;
  bool playoutAvailable = false;
  bool permissionNeeded = false;
  m_device->initAudio({}, /*initRecording=*/true, recordingAvailable, /*initPlayout=*/true, playoutAvailable,
                      permissionNeeded);
  m_device->setAudioFrameObserver(
      [this](int sampleRate, unsigned channels, unsigned /*bitsPerSample*/) {
        startDetector(sampleRate, channels);
      },
      [this](const void* data, size_t frames) {
        detectFrameHandle(static_cast<const int16_t*>(data), frames);
        return static_cast<int>(frames);
      },
      [this](void* buffer, size_t frames) {
        m_secondsWithoutPlayout = 0;
        return static_cast<int>(m_reader.GetNextFrameData(static_cast<uint8_t*>(buffer), frames));
      });
}

void EchoTest::unInitAudioDevice() {
  const auto scope = kLog.Scope();
  m_device->uninit();
  m_device->setAudioFrameObserver({}, {}, {});
  m_device.reset();
}

EchoTestErrno EchoTest::startEchoTest(const std::string& soundFile, const std::string& muteFile,
                                      onEchoTestResult onResult) {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (getEchoTestState() != TestStage::kIdle) return EchoTestErrno::kAlreadyRunning;
  if (!onResult) {
    kLog.Error("callback is NULL");
    return notifyTestFailed(EchoTestErrno::kNoCallback);
  }
  if (!ifTestFilesValid({{EchoTestFileType::kSound, soundFile}, {EchoTestFileType::kMute, muteFile}})) {
    return notifyTestFailed(EchoTestErrno::kFileMissing);
  }
  if (!m_device) return notifyTestFailed(EchoTestErrno::kAudioFailed);

  m_onResult = std::move(onResult);
  m_resultSent = false;
  m_secondsWithoutPlayout = 0;
  m_watchdog.StartRepeating(std::chrono::seconds(1), [this] { checkPlayoutProgress(); });
  playSoundFileWithoutEchoTest();
  return EchoTestErrno::kSuccess;
}

EchoTestErrno EchoTest::stopEchoTest() {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  if (m_stage == TestStage::kIdle) return EchoTestErrno::kSuccess;

  if (IsRecording(m_stage)) m_device->stopRecordingCapture(this);
  stopPlayFile();
  m_watchdog.Stop();
  // The audio threads are silent now, so all that they have queued carries the old count.
  ++*m_testsStopped;
  m_stage = TestStage::kIdle;

  const std::scoped_lock lock(m_detectorMutex);
  if (m_detector) Calder_EchoTest_Destroy(m_detector.get());
  m_detector.reset();
  return EchoTestErrno::kSuccess;
}

EchoTest::TestStage EchoTest::getEchoTestState() const {
  platform::main_queue::RequireMainThread();
  const auto scope = kLog.Scope();
  return m_stage;
}

bool EchoTest::ifTestFilesValid(const EchoTestFilesInfo& files) {
  const auto scope = kLog.Scope();
  for (const auto& [type, path] : files) {
    if (std::error_code ignored; !std::filesystem::exists(path, ignored)) {
      kLog.Error("Invalid file = {}", path);
      return false;
    }
  }
  m_files = files;
  return true;
}

void EchoTest::playSoundFileWithoutEchoTest() {
  const auto scope = kLog.Scope();
  kLog.Info("Stage1 : Play sound file without running echotest algorithm");
  m_stage = TestStage::kFirstSound;
  startPlayFile(m_files[EchoTestFileType::kSound]);
}

void EchoTest::playMuteFileWithEchoTest() {
  const auto scope = kLog.Scope();
  kLog.Info("Stage2 : Play mute file with running echotest algorithm");
  stopPlayFile();
  m_stage = TestStage::kNoise;
  if (bool permissionNeeded = false; !m_device->startRecordingCapture(permissionNeeded, this)) {
    return abortTest("recording does not start");
  }
  startPlayFile(m_files[EchoTestFileType::kMute]);
}

void EchoTest::playSoundFileWithEchoTest() {
  const auto scope = kLog.Scope();
  kLog.Info("Stage3 : Play sound file with running echotest algorithm");
  stopPlayFile();
  m_stage = TestStage::kResidual;
  startPlayFile(m_files[EchoTestFileType::kSound]);
}

void EchoTest::gotoNextStage() {
  const auto scope = kLog.Scope();
  switch (const TestStage stage = m_stage) {
    case TestStage::kFirstSound: return playMuteFileWithEchoTest();
    case TestStage::kNoise:
      // Against a floor that was never measured, any room would count as echoing.
      return hasMeasuredNoise() ? playSoundFileWithEchoTest()
                                : notifyTestResult(EchoTestErrno::kNoiseNotMeasured);
    case TestStage::kResidual:
      return hasMeasuredResidual() ? notifyTestResult(EchoTestErrno::kSuccess)
                                   : abortTest("the recording has stopped");
    default: kLog.Error("gotoNextStage in wrong stage = {}", static_cast<int>(stage));
  }
}

void EchoTest::startPlayFile(const std::string& path) {
  const auto scope = kLog.Scope();
  m_reader.SetLoopMode(false);
  if (m_reader.OpenFile(path.c_str(), [this] { dispatchWithinTest([this] { gotoNextStage(); }); }) != 0) {
    return abortTest("the file cannot be read");
  }
  const HALVORAN_FORMAT::WavChunkFormat wav = m_reader.GetWavChunkFormat();
  const HALVORAN_AUDIO::AudioStreamFormat format{.sampleRate = static_cast<int32_t>(wav.sampleRate),
                                                 .channels = wav.channels};
  if (bool permissionNeeded = false; !m_device->startPlayoutCapture(permissionNeeded, format, this)) {
    abortTest("playout does not start");
  }
}

void EchoTest::stopPlayFile() {
  m_device->stopPlayoutCapture(this);
  m_reader.CloseFile();
}

void EchoTest::checkPlayoutProgress() {
  if (++m_secondsWithoutPlayout >= kStallSeconds) abortTest("playout has stalled");
}

bool EchoTest::hasMeasuredNoise() const {
  const std::scoped_lock lock(m_detectorMutex);
  // The floor is -1 while the detector's window is still filling.
  return m_detector && m_detector->noise_frame_index > 0 && m_detector->noise_floor >= 0;
}

bool EchoTest::hasMeasuredResidual() const {
  const std::scoped_lock lock(m_detectorMutex);
  return m_detector && m_detector->residual_frame_count > 0 &&
         platform::MonotonicMs() - m_lastRecordedMs < kRecordingLostMs;
}

void EchoTest::abortTest(std::string_view reason) {
  kLog.Error("echo test aborted: {}", reason);
  notifyTestResult(EchoTestErrno::kAudioFailed);
}

void EchoTest::startDetector(int sampleRate, unsigned channels) {
  if (m_stage != TestStage::kNoise) return;
  kLog.Info("Start Echotest Algorithm engine, recordSampleRate = {}", sampleRate);
  std::unique_lock lock(m_detectorMutex);
  m_detector = NewDetectorState();
  m_recordingChannels = std::max(channels, 1U);
  if (m_detector) {
    Calder_EchoTest_Init(m_detector.get(), sampleRate);
    return;
  }
  lock.unlock();
  abortTest("the detector's state cannot be allocated");
}

void EchoTest::detectFrameHandle(const int16_t* samples, size_t frames) {
  const TestStage stage = m_stage;
  if (!IsRecording(stage)) return;

  std::unique_lock lock(m_detectorMutex);
  m_lastRecordedMs = platform::MonotonicMs();
  const size_t pieceFrames = FramesPerPiece(frames, m_recordingChannels);
  DetectorCode code = kNothingToReport;
  for (size_t done = 0; done < frames && (code == kNothingToReport || code == kResidualAboveNoise);) {
    const size_t piece = std::min(pieceFrames, frames - done);
    code = Calder_FeedShortData(nullptr, samples + done * m_recordingChannels, piece * m_recordingChannels,
                                stage == TestStage::kNoise, m_detector.get());
    done += piece;
  }
  lock.unlock();
  if (code != kNothingToReport && code != kResidualAboveNoise) {
    notifyTestResult(static_cast<EchoTestErrno>(code));
  }
}

void EchoTest::notifyTestResult(EchoTestErrno code) {
  if (m_resultSent.exchange(true)) {
    kLog.Info("Drop Silently with ErrorCode = {}", static_cast<int>(code));
    return;
  }
  const auto scope = kLog.Scope();
  std::unique_lock lock(m_detectorMutex);
  const EchoTestDetailedResult result{.maxNoise = Calder_GetMaxNoise(m_detector.get()),
                                      .maxResidual = Calder_GetMaxResidual(m_detector.get())};
  lock.unlock();
  echoTestResult(code, result);
}

EchoTestErrno EchoTest::notifyTestFailed(EchoTestErrno code) {
  const auto scope = kLog.Scope();
  echoTestResult(code, {});
  return code;
}

void EchoTest::echoTestResult(EchoTestErrno code, EchoTestDetailedResult result) {
  const auto scope = kLog.Scope();
  const EchoTestDetailedInfo info{.maxNoiseValue = result.maxNoise, .maxResidualValue = result.maxResidual};
  dispatchWithinTest([this, code, info] {
    stopEchoTest();
    if (m_onResult) m_onResult(StatusOf(code), info);
  });
}

void EchoTest::dispatchWithinTest(std::function<void()> task) {
  GCD::DispatchTaskToMainThread(
      [task = std::move(task), count = m_testsStopped, stopped = m_testsStopped->load()] {
        if (stopped == *count) task();
      },
      /*sync=*/false);
}

}  // namespace HALVORAN_ECHOTEST
