#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "addons/halvoran-vireo/src/VireoEngineMediator.h"
#include "platform/engine-kit/tests/Participant.h"
#include "tests/support/Files.h"
#include "tests/support/cameras/TestCameras.h"
#include "tests/support/desktop/PrivateDesktop.h"
#include "tests/support/events/EventRecorder.h"
#include "tests/support/hardware/Testbed.h"
#include "tests/support/sound/PrivateSoundServer.h"

namespace HALVORAN_VIREO {

/// A runtime folder of the test's own, so that its engines meet there and no other test's.
struct PrivateRuntimeFolder {
  PrivateRuntimeFolder() { setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1); }
  support::TempDir folder;
};

/// A meeting of the addon's one mediator, as "ann", with "bob", an engine of his own in this process, on a
/// private sound server, with test cameras and an emulated USB bus. The test's thread stands for the
/// JavaScript thread.
class GlueTest : public testing::Test {
 protected:
  static constexpr int kMicrophoneTone = 400;  ///< Played in "room", which "microphone" hears.

  /// With `desktop`, a private desktop to share.
  explicit GlueTest(bool desktop = false);
  ~GlueTest() override;

  VireoEngineMediator& Mediator() { return *g_controller; }
  VireoEngineController& Controller() { return g_controller->controller(); }

  /// Makes the engine, joins as "ann" and lets bob join; returns once each has seen the other.
  void Meet();
  /// After a `destroy`, the next engine joins the meeting that bob is still in.
  void Rejoin();

  /// Turns the loop as the JavaScript thread would, with the capture's and the frame slots' ticks, until
  /// `condition` holds; false when it never does.
  static bool Until(const std::function<bool()>& condition);

  /// Whether bob hears the tone in what ann sends him from now on.
  bool BobHears(double hertz);
  /// Whether he sees ann's screen, in a picture that came after this call.
  bool BobSeesAnnsScreen();

  PrivateRuntimeFolder m_runtime;
  std::optional<support::PrivateDesktop> m_desktop;
  support::PrivateSoundServer m_sound;
  support::TestCameras m_cameras;
  support::Testbed m_testbed;
  support::TempDir m_logs;
  support::EventRecorder m_events;
  platform::engine_kit::Participant m_bob;
};

}  // namespace HALVORAN_VIREO
