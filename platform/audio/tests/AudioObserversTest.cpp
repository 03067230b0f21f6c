/*
 * Checks when observers may be bound and unbound while one of their calls is running. The
 * observers hand their calls to replaceable functions, with which a test holds a call open: a
 * latch tells that it has begun, and an atomic flag lets it end. Another thread then unbinds, and
 * the test looks whether that returned too early. Waits inside the calls go through WaitFor, so
 * that a deadlock shows as a failed expectation.
 */
#include <atomic>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/audio/include/AudioObserverBinding.h"
#include "platform/audio/tests/AudioTest.h"
#include "tests/support/Inbox.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_AUDIO {
namespace {

using Lines = std::vector<std::string>;

// The line is added before onAdded runs, so a test that has taken the line knows that the call has
// begun, not that it has ended.
struct DeviceObserver : IAudioDeviceObserver {
  void OnPlayoutDeviceAdded(const AudioDevice* added, int count, const AudioDevice*, int, const AudioDevice*,
                            int) override {
    lines.Add(support::DescribeDevices(added, count));
    onAdded();
  }

  support::Inbox<std::string> lines;
  // Does nothing by default, since calling an empty std::function throws.
  std::function<void()> onAdded = [] {};
};

// One object for both interfaces, so that a test can pass it as the stream's observer and as its
// data observer. It takes all recorded frames and supplies none for playout.
struct StreamObserver : IAudioStreamObserver, IAudioDataObserver {
  void OnInitAudioData(int /*sampleRate*/, unsigned /*channels*/, unsigned /*bits*/) override { onInit(); }
  int OnRecordingData(void* /*data*/, size_t frames) override { return static_cast<int>(frames); }
  int GetPlayoutData(void* /*buffer*/, size_t /*frames*/) override { return 0; }

  std::function<void()> onInit = [] {};
};

/// Takes every change over, and answers true.
struct RenderObserver : IAudioRenderObserver {
  bool OnSetRecordingDevice(const char* /*id*/) override { return true; }
  bool OnSetPlayoutDevice(const char* /*id*/) override { return true; }
  bool OnSetRecordingVolume(int /*volume*/) override { return true; }
  bool OnSetPlayoutVolume(int volume) override {
    onVolume(volume);
    return true;
  }
  bool OnMuteRecordingDevice(bool /*mute*/) override { return true; }
  bool OnMutePlayoutDevice(bool /*mute*/) override { return true; }

  std::function<void(int)> onVolume = [](int) {};
};

class AudioObservers : public AudioTest {
 protected:
  ~AudioObservers() override { m_manager.reset(); }
};

TEST_F(AudioObservers, ADeviceObserverMayUnbindItselfAndBindAnotherFromItsCall) {
  DeviceObserver first;
  DeviceObserver second;
  first.onAdded = [&] {
    // This runs inside the observer's own call. An unbind that waited for the call to end, as one
    // from another thread does, would wait for itself.
    m_manager->UnbindAudioDeviceObserver(&first);
    m_manager->BindAudioDeviceObserver(&second);
  };
  ASSERT_EQ(m_manager->BindAudioDeviceObserver(&first), kAudioSuccess);
  m_server.AddSpeaker("one");
  EXPECT_EQ(first.lines.Take(1), Lines{"[one]"});
  m_server.AddSpeaker("two");
  EXPECT_EQ(second.lines.Take(1), Lines{"[two]"});
  // The second speaker was told to the new observer alone.
  EXPECT_EQ(first.lines.Size(), 0U);
  // It may still be told the new speaker's status: it is unbound before it goes.
  m_manager->UnbindAudioDeviceObserver(&second);
}

// The consumer binds its observer again, as it does for each kind of stream, while holding a lock of its own
// that the observer's running call needs.
TEST_F(AudioObservers, BindingTheSameObserverAgainWaitsForNoCall) {
  std::mutex consumersLock;
  std::latch entered(1);
  std::atomic<bool> tookLock = false;
  StreamObserver observer;
  observer.onInit = [&] {
    entered.count_down();
    // Tries the lock repeatedly and does not block on it, so that a binding which waits for this
    // call fails the test and does not hang it.
    tookLock = support::WaitFor([&] { return consumersLock.try_lock(); });
    if (tookLock) consumersLock.unlock();
  };
  ASSERT_EQ(m_manager->InitRecording(&observer, nullptr), kAudioSuccess);
  {
    // Held from before recording starts until after InitPlayout, so the observer's call cannot
    // finish in between.
    const std::scoped_lock lock(consumersLock);
    ASSERT_EQ(m_manager->StartRecording(nullptr, &observer, {}, this), kAudioSuccess);
    // Only once the call is under way does the next line test anything. If InitPlayout waited for
    // it, each side would wait for the other until WaitFor gave up and tookLock stayed false.
    entered.wait();
    EXPECT_EQ(m_manager->InitPlayout(&observer, nullptr), kAudioSuccess);
  }
  // The lock is free only now, so the call may need a moment longer to take it.
  EXPECT_TRUE(support::WaitFor([&] { return tookLock.load(); }));
  m_manager->StopRecording(this);
  // The observer and all that its function refers to live in this test, so it is unbound before
  // they go.
  m_manager->UnbindAudioStreamObserver(&observer);
}

TEST_F(AudioObservers, UnbindingFromAnotherThreadWaitsForTheCallUnderWay) {
  std::latch entered(1);
  std::atomic<bool> release = false;
  std::atomic<bool> finished = false;
  DeviceObserver observer;
  observer.onAdded = [&] {
    entered.count_down();
    EXPECT_TRUE(support::WaitFor([&] { return release.load(); }));
    finished = true;
  };
  ASSERT_EQ(m_manager->BindAudioDeviceObserver(&observer), kAudioSuccess);
  m_server.AddSpeaker("one");
  entered.wait();

  auto unbound = std::async(std::launch::async, [&] {
    m_manager->UnbindAudioDeviceObserver(&observer);
    // Read straight after the unbind returns: true only if the call had ended by then.
    return finished.load();
  });
  // Still blocked after 50 ms, because the call cannot end before release is set.
  EXPECT_EQ(unbound.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  release = true;
  EXPECT_TRUE(unbound.get()) << "returned while the call was under way";

  // Nothing more reaches it, and a later observer hears the next change.
  DeviceObserver later;
  // Bound when "one" is already present, so the first thing it hears is "two".
  m_manager->BindAudioDeviceObserver(&later);
  m_server.AddSpeaker("two");
  EXPECT_EQ(later.lines.Take(1), Lines{"[two]"});
  // The line from the first speaker was never taken, so it must be there still, and alone.
  EXPECT_EQ(observer.lines.Take(), Lines{"[one]"});
  m_manager->UnbindAudioDeviceObserver(&later);
}

TEST_F(AudioObservers, ARenderObserverIsUnboundAfterTheCallUnderWayAndTheServerTakesChangesAgain) {
  std::latch entered(1);
  std::atomic<bool> release = false;
  std::atomic<bool> finished = false;
  RenderObserver observer;
  observer.onVolume = [&](int) {
    entered.count_down();
    EXPECT_TRUE(support::WaitFor([&] { return release.load(); }));
    finished = true;
  };
  // Optional, so that the binding can be ended at a chosen moment and from another thread.
  std::optional<AudioRenderObserverBinding> binding(std::in_place, *m_manager, observer);
  ASSERT_EQ(binding->Result(), kAudioSuccess);
  // On another thread, since the observer holds this change up until the test sets release.
  auto rendered = std::async(std::launch::async, [&] { return m_manager->SetPlayoutVolume(5); });
  entered.wait();

  auto unbound = std::async(std::launch::async, [&] {
    binding.reset();
    return finished.load();
  });
  EXPECT_EQ(unbound.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  release = true;
  EXPECT_TRUE(unbound.get()) << "returned while the call was under way";
  // The observer answered true, which makes the change a success even though it was unbound
  // meanwhile.
  EXPECT_EQ(rendered.get(), kAudioSuccess);

  int volume = 0;
  ASSERT_EQ(m_manager->SetPlayoutVolume(30), kAudioSuccess);
  ASSERT_EQ(m_manager->GetPlayoutVolume(&volume), kAudioSuccess);
  EXPECT_EQ(volume, 30) << "set on the server, not by the observer";
}

TEST_F(AudioObservers, ABindingEndsBeforeTheRestOfItsObserverGoes) {
  // A member of the observer notes whether a call was still under way when it went.
  struct Trace {
    std::latch entered{1};
    std::atomic<bool> inCall = false;
    std::atomic<bool> release = false;
    bool wentDuringCall = false;
  } trace;
  struct Departing : IAudioDeviceObserver {
    // Goes with the observer's other members and records whether a call was running at that
    // moment.
    struct Witness {
      ~Witness() { trace.wentDuringCall = trace.inCall; }
      Trace& trace;
    };
    Departing(IAudioDeviceManager& manager, Trace& trace)
        : m_trace(trace), m_witness{trace}, m_binding(manager, *this) {}
    void OnPlayoutDeviceAdded(const AudioDevice*, int, const AudioDevice*, int, const AudioDevice*,
                              int) override {
      // Set before the latch opens, so that once the test has passed entered.wait() the flag is
      // certain to be true.
      m_trace.inCall = true;
      m_trace.entered.count_down();
      EXPECT_TRUE(support::WaitFor([&] { return m_trace.release.load(); }));
      m_trace.inCall = false;
    }

    Trace& m_trace;
    Witness m_witness;
    // Must stay the last member. Members go in reverse order, so the binding ends first and waits
    // for the running call while m_witness and m_trace still exist. Declared above the witness, it
    // would let the witness go during the call.
    AudioDeviceObserverBinding m_binding;
  };
  auto departing = std::make_unique<Departing>(*m_manager, trace);
  m_server.AddSpeaker("late");
  trace.entered.wait();

  auto gone = std::async(std::launch::async, [&] { departing.reset(); });
  EXPECT_EQ(gone.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  trace.release = true;
  // Also makes wentDuringCall, a plain bool written on the other thread, fit to be read here.
  gone.get();
  EXPECT_FALSE(trace.wentDuringCall);
}

}  // namespace
}  // namespace HALVORAN_AUDIO
