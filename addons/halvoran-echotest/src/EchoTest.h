#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "addons/halvoran-echotest/src/EchoDetector.h"
#include "addons/halvoran-echotest/src/Records.h"
#include "libs/halvoran-device/src/HalvoranDevice.h"
#include "libs/halvoran-format/src/WavFormatReader.h"
#include "libs/halvoran-log/src/Logger.h"
#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_ECHOTEST {

inline constexpr HALVORAN_LOG::Logger kLog{"EchoTest"};

/// The detector's maxima, which a result reports widened to `EchoTestDetailedInfo`.
struct EchoTestDetailedResult {
  float maxNoise = 0;
  float maxResidual = 0;
};

/// Finds out whether the microphone hears the speaker, in three stages: it plays a sound, then plays silence
/// while it measures the background, then plays the sound again while it measures what comes back.
///
/// A test that was accepted gives exactly one result, unless it is stopped first. The public functions and
/// the result callback run on the main thread.
class EchoTest {
 public:
  enum class TestStage { kIdle, kFirstSound, kNoise, kResidual };

  using onEchoTestResult = std::function<void(const EchoTestStatus&, const EchoTestDetailedInfo&)>;

  static EchoTest* getInstance();

  EchoTest() = default;
  /// Ends a test that runs and lets go of the devices, whose threads have ended when it returns. What they
  /// have queued for the main thread is dropped.
  ~EchoTest();
  EchoTest(const EchoTest&) = delete;
  EchoTest& operator=(const EchoTest&) = delete;

  /// Sets the audio devices up afresh, stopping a test that runs.
  void initManager(const std::string& logPath, int logVersion);

  /// A refusal other than `kAlreadyRunning` is also reported to the callback of the last test, if there was
  /// one.
  EchoTestErrno startEchoTest(const std::string& soundFile, const std::string& muteFile,
                              onEchoTestResult onResult);

  EchoTestErrno stopEchoTest();
  TestStage getEchoTestState() const;

 private:
  enum class EchoTestFileType { kSound = 0, kMute = 1 };
  /// In key order, the sound file comes first.
  using EchoTestFilesInfo = std::map<EchoTestFileType, std::string>;

  void initAudioDevice();
  void unInitAudioDevice();
  bool ifTestFilesValid(const EchoTestFilesInfo& files);

  void playSoundFileWithoutEchoTest();
  void playMuteFileWithEchoTest();
  void playSoundFileWithEchoTest();
  void gotoNextStage();
  void startPlayFile(const std::string& path);
  void stopPlayFile();
  void checkPlayoutProgress();
  bool hasMeasuredNoise() const;
  bool hasMeasuredResidual() const;
  void abortTest(std::string_view reason);
  EchoTestErrno notifyTestFailed(EchoTestErrno code);

  // On the recording thread.
  void startDetector(int sampleRate, unsigned channels);
  void detectFrameHandle(const int16_t* samples, size_t frames);

  // On any thread.
  /// Ends the test with `code` and the detector's maxima, unless it has a result already.
  void notifyTestResult(EchoTestErrno code);
  void echoTestResult(EchoTestErrno code, EchoTestDetailedResult result);
  /// Runs `task` on the main thread, unless the present test has been stopped by then.
  void dispatchWithinTest(std::function<void()> task);

  std::unique_ptr<HALVORAN_DEVICE::HalvoranDevice> m_device;
  HALVORAN_FORMAT::WavFormatReader m_reader;  ///< Belongs to the playout thread while a file plays.
  onEchoTestResult m_onResult;
  EchoTestFilesInfo m_files;
  platform::main_queue::Timer m_watchdog;

  std::atomic<TestStage> m_stage = TestStage::kIdle;
  /// Shared with the tasks queued for the main thread, which may outlive us.
  std::shared_ptr<std::atomic<uint64_t>> m_testsStopped = std::make_shared<std::atomic<uint64_t>>(0);
  std::atomic<bool> m_resultSent = false;
  std::atomic<int> m_secondsWithoutPlayout = 0;

  mutable std::mutex m_detectorMutex;  ///< Guards the rest. Never held across a call to the device.
  std::unique_ptr<EchoTestState> m_detector;
  unsigned m_recordingChannels = 1;
  int64_t m_lastRecordedMs = 0;
};

}  // namespace HALVORAN_ECHOTEST
