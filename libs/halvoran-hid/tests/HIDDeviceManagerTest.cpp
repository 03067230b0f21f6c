#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <span>

#include "libs/halvoran-hid/src/HIDDeviceManager.h"
#include "platform/base/include/UniqueFd.h"
#include "platform/main-queue/include/MainQueue.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"
#include "tests/support/hardware/Headset.h"
#include "tests/support/hardware/Testbed.h"

namespace HALVORAN_HID {
namespace {

using Lines = std::vector<std::string>;
using support::RunLoopUntil;

using support::kHeadsetDescriptor;
constexpr auto kMuted = support::kHeadsetMuted;
constexpr auto kUnmuted = support::kHeadsetUnmuted;

/// The manager on the main thread, as the addon has it, in front of emulated headsets.
class HIDDeviceManagerTest : public testing::Test {
 protected:
  HIDDeviceManagerTest() {
    platform::main_queue::Attach();
    m_manager->init(m_logs.Path(), 0);
    m_manager->setMicroPhoenMuteCallback([this](const std::string& id) { m_heard.push_back("mute " + id); });
    m_manager->setMicroPhoneUnMuteCallback(
        [this](const std::string& id) { m_heard.push_back("unmute " + id); });
  }

  /// Answers the device end of its node.
  int Plug(const std::string& serial) {
    const int number = m_plugged++;
    const std::string usb = fmt::format("/devices/usb2/2-{}", number);
    m_testbed.Add(fmt::format(
        "P: {0}\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: serial={1}\\n\n\n"
        "P: {0}/hid-{2}\nE: SUBSYSTEM=hid\nE: HID_ID=0003:00002ABF:00000505\nE: HID_UNIQ={1}\n"
        "H: report_descriptor={3}\n\n"
        "P: {0}/hid-{2}/hidraw/hidraw{2}\nN: hidraw{2}\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/hidraw{2}\n",
        usb, serial, number, kHeadsetDescriptor));
    return m_testbed.DeviceEnd(fmt::format("/dev/hidraw{}", number));
  }

  /// Sends one input report. Reports that wait unread run together into one.
  static void Send(int node, std::span<const uint8_t> report) {
    ASSERT_TRUE(platform::WriteAll(node, {reinterpret_cast<const char*>(report.data()), report.size()}));
  }

  /// Sends until the line is heard: a node that the reader has not yet opened keeps what it is sent.
  bool SendUntilHeard(int node, std::span<const uint8_t> report, const std::string& line) {
    auto sent = std::chrono::steady_clock::time_point();
    return RunLoopUntil([&] {
      if (std::ranges::count(m_heard, line) > 0) return true;
      if (const auto now = std::chrono::steady_clock::now(); now - sent > std::chrono::milliseconds(50)) {
        Send(node, report);
        sent = now;
      }
      return false;
    });
  }

  /// Runs the main thread's queue up to what has been posted so far.
  static void DrainMainQueue() {
    bool drained = false;
    platform::main_queue::Post([&] { drained = true; });
    ASSERT_TRUE(RunLoopUntil([&] { return drained; }));
  }

  support::Testbed m_testbed;
  support::TempDir m_logs;
  std::unique_ptr<HIDDeviceManager> m_manager = std::make_unique<HIDDeviceManager>();
  Lines m_heard;  ///< Main thread only.
  int m_plugged = 0;
};

TEST_F(HIDDeviceManagerTest, HearsHeadsetsThatComeWhileItRunsAndCanBeStartedAgain) {
  const int first = Plug("A1");
  ASSERT_EQ(m_manager->startMonitor(), 0);
  ASSERT_TRUE(SendUntilHeard(first, kMuted, "mute A1"));

  // The reader's thread takes the newcomer while it goes on listening to the first.
  const int second = Plug("B2");
  ASSERT_TRUE(SendUntilHeard(second, kMuted, "mute B2"));
  ASSERT_TRUE(SendUntilHeard(first, kUnmuted, "unmute A1"));

  EXPECT_EQ(m_heard, (Lines{"mute A1", "mute B2", "unmute A1"}));

  // A new start sees every headset afresh.
  m_heard.clear();
  ASSERT_EQ(m_manager->startMonitor(), 0);
  ASSERT_TRUE(SendUntilHeard(second, kMuted, "mute B2"));
  EXPECT_EQ(m_heard, Lines{"mute B2"});
}

TEST_F(HIDDeviceManagerTest, WhatIsOnItsWayIsDroppedByAStopAndByTheManagersEnd) {
  const int node = Plug("A1");
  for (const bool destroy : {false, true}) {
    m_heard.clear();
    ASSERT_EQ(m_manager->startMonitor(), 0);
    ASSERT_TRUE(SendUntilHeard(node, kMuted, "mute A1"));

    // The main thread does not look at its queue meanwhile, so the reader has posted this report, or is
    // reading it, when it is stopped.
    Send(node, kUnmuted);
    if (destroy) {
      m_manager.reset();
    } else {
      EXPECT_EQ(m_manager->stopMonitor(), 0);
    }
    m_heard.clear();
    DrainMainQueue();
    EXPECT_EQ(m_heard, Lines{});
  }
}

}  // namespace
}  // namespace HALVORAN_HID
