/*
 * Gives tests a device manager that works against a private sound server, and turns its device
 * lists into text that they can compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/audio/include/AudioPlugin.h"
#include "platform/audio/include/IAudioDeviceManager.h"
#include "tests/support/DeviceChange.h"
#include "tests/support/sound/PrivateSoundServer.h"

namespace HALVORAN_AUDIO {

inline constexpr char kBundleName[] = "HalvoranAudioDevice.driver";

class AudioTest : public testing::Test {
 protected:
  std::string Speakers() { return List(&IAudioDeviceManager::GetPlayoutDevices); }
  std::string Microphones() { return List(&IAudioDeviceManager::GetRecordingDevices); }

  static void LoadVirtualOutput() {
    ASSERT_EQ(InstallPlugin(support::DistDir() / kBundleName), std::nullopt);
    ASSERT_EQ(LoadPlugin(kBundleName), std::nullopt);
  }

  // Declared before m_manager, so the server is constructed before the manager and destroyed after
  // it.
  support::PrivateSoundServer m_server;
  /// How many devices the last list found.
  int m_found = 0;
  AudioDeviceManagerPtr m_manager{CreateAudioDeviceManager(nullptr, 0)};

 private:
  std::string List(decltype(&IAudioDeviceManager::GetPlayoutDevices) get) {
    std::array<AudioDevice, kMaxDeviceNumber> devices;
    int count = 0;
    if (((*m_manager).*get)(devices.data(), &count) != kAudioSuccess) return "failed";
    // Keeps the full count even when it exceeds the array; only the description is limited to
    // kMaxDeviceNumber. A failed call leaves the previous count.
    m_found = count;
    return support::DescribeDevices(devices.data(), std::min(count, kMaxDeviceNumber));
  }
};

}  // namespace HALVORAN_AUDIO
