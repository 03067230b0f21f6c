#pragma once

#include <string>
#include <string_view>

#include "tests/support/CommandedProgram.h"
#include "tests/support/Files.h"
#include "tests/support/sound/Tone.h"

namespace support {

/// A real PulseAudio with the speakers "speaker" (the default) and "room", and "microphone", which hears
/// "room". The commands that `Send` takes are listed in SoundProgram.cpp.
///
/// It sets `PULSE_SERVER` and gives the process a `HOME` of its own, so make it before any thread starts.
class PrivateSoundServer : public CommandedProgram {
 public:
  PrivateSoundServer();

  const TempDir& Home() const { return m_home; }

  void AddSpeaker(std::string_view id, std::string_view properties = {}) {
    Send("speaker {} {}", id, properties);
  }
  void AddMicrophone(std::string_view id, std::string_view hears = "room", std::string_view properties = {}) {
    Send("microphone {} {} {}", id, hears, properties);
  }
  void Remove(std::string_view id) { Send("remove {}", id); }

  std::string DefaultSpeaker() { return Send("pactl get-default-sink"); }
  void SetDefaultSpeaker(std::string_view id) { Send("pactl set-default-sink {}", id); }

  /// Another program plays a tone. On the speaker "default" it follows the default.
  void PlayTone(std::string_view speaker, double hertz) {
    Send("tone {} {} {}", speaker, hertz, kToneAmplitude);
  }

  /// The amplitude of a tone in the next 100 ms of a speaker or a microphone.
  double Level(std::string_view device, double hertz) {
    return std::stod(Send("level {} {}", device, hertz));
  }

  /// Waits until the tone is heard there; false when it never is.
  [[nodiscard]] bool WaitForTone(std::string_view device, double hertz);
  /// Waits until it is not.
  [[nodiscard]] bool WaitForNoTone(std::string_view device, double hertz);

 private:
  TempDir m_home;
};

}  // namespace support
