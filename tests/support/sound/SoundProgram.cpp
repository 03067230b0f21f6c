// Runs a private PulseAudio until its input ends. It greets with the server's address and takes these
// commands:
//
//   speaker ID [PROPERTY=VALUE...]           adds a speaker (48 kHz, stereo); a value with blanks is in
//   double quotes microphone ID HEARS [PROPERTY=VALUE...]  adds a microphone that picks up the speaker HEARS
//   remove ID                                unplugs either
//   kill, restart                            end the server without warning; start it with the devices it had
//   freeze, thaw                             make the server stop answering, and go on
//   tone SPEAKER HERTZ AMPLITUDE             plays, as another program would; the speaker `default` follows
//   the default noise SPEAKER AMPLITUDE                  likewise, white noise quiet ends every tone and
//   noise level DEVICE HERTZ                       that tone's amplitude in the next 100 ms of a speaker or
//   microphone record DEVICE MILLISECONDS FILE          saves its sound as raw mono 16-bit samples at 48 kHz
//   pactl ARGUMENT...                        answers the lines of pactl's output, joined by semicolons
//
// At first there are the speakers "speaker" (the default) and "room", and "microphone", which hears "room".
#include <fmt/format.h>
#include <pulse/simple.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "platform/base/include/FixedText.h"
#include "platform/base/include/Owned.h"
#include "platform/base/include/UniqueFd.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Commands.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"
#include "tests/support/sound/Tone.h"

namespace support {
namespace {

/// Whether the kernel has stopped process `pid`, as /proc tells.
bool IsStopped(pid_t pid) {
  std::ifstream stat(fmt::format("/proc/{}/stat", pid));
  std::string line;
  std::getline(stat, line);
  // "pid (name) state ...", where the name may hold anything, brackets too.
  const size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
}

using Stream = platform::Owned<pa_simple, &pa_simple_free>;

constexpr size_t kSamplesPerMs = kToneSampleRate / 1000;

/// Null when there is no such device. A null `device` is the default one.
Stream OpenStream(pa_stream_direction_t direction, const char* device) {
  constexpr pa_sample_spec kFormat{PA_SAMPLE_S16NE, kToneSampleRate, 1};
  constexpr uint32_t kBytesPerMs = kSamplesPerMs * sizeof(int16_t);
  constexpr pa_buffer_attr kBuffering{.maxlength = UINT32_MAX,
                                      .tlength = 100 * kBytesPerMs,
                                      .prebuf = UINT32_MAX,
                                      .minreq = UINT32_MAX,
                                      .fragsize = 10 * kBytesPerMs};
  return Stream(pa_simple_new(nullptr, "Another program", direction, device, "Test", &kFormat, nullptr,
                              &kBuffering, nullptr));
}

/// The server binds its socket, which makes the file, before it listens on it: till then a client is refused.
bool Accepts(const std::filesystem::path& socketFile) {
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  platform::CopyText(address.sun_path, socketFile.native());
  const platform::UniqueFd client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  return client && connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

std::vector<int16_t> Listen(const std::string& device, size_t milliseconds) {
  Stream stream = OpenStream(PA_STREAM_RECORD, (device + ".monitor").c_str());
  if (!stream) stream = OpenStream(PA_STREAM_RECORD, device.c_str());
  std::vector<int16_t> samples(milliseconds * kSamplesPerMs);
  Require(
      stream && pa_simple_read(stream.get(), samples.data(), std::span(samples).size_bytes(), nullptr) == 0,
      "cannot record " + device);
  return samples;
}

std::string Pactl(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "pactl");
  return Run(arguments);
}

template <typename T>
T Read(std::istream& arguments) {
  T value{};
  Require(!!(arguments >> value), "an argument is missing");
  return value;
}

struct Device {
  std::string id;
  std::string module;
  std::string arguments;
};

// A null sink that may rewind works two seconds ahead, and makes a recording wait that long.
Device Speaker(const std::string& id, const std::string& properties = {}) {
  return {id, "module-null-sink",
          fmt::format("sink_name={0} rate={1} norewinds=1 sink_properties='device.class=sound "
                      "device.description={0} {2}'",
                      id, kToneSampleRate, properties)};
}

Device Microphone(const std::string& id, const std::string& hears, const std::string& properties = {}) {
  return {id, "module-remap-source",
          fmt::format("source_name={0} master={1}.monitor source_properties='device.class=sound "
                      "device.description={0} {2}'",
                      id, hears, properties)};
}

class SoundServer {
 public:
  SoundServer() {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
      setenv(name, m_folder.Path().c_str(), true);
    }
    for (const char* name : {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) unsetenv(name);
    setenv("LC_ALL", "C", true);
    setenv("PULSE_SERVER", Greeting().c_str(), true);
    Start();
  }

  ~SoundServer() { Kill(); }

  std::string Greeting() const { return "unix:" + (m_folder / "socket").string(); }

  std::string Run(const std::string& command, std::istream& arguments) {
    if (command == "level") {
      const auto device = Read<std::string>(arguments);
      return std::to_string(ToneLevel(Listen(device, 100), Read<double>(arguments)));
    }
    if (command == "pactl") {
      return fmt::format(
          "{}", fmt::join(SplitLines(Pactl({std::istream_iterator<std::string>(arguments), {}})), ";"));
    }
    if (command == "speaker" || command == "microphone") {
      const auto id = Read<std::string>(arguments);
      const auto hears = command == "speaker" ? "" : Read<std::string>(arguments);
      Add(hears.empty() ? Speaker(id, RestOf(arguments)) : Microphone(id, hears, RestOf(arguments)));
    } else if (command == "remove") {
      Remove(Read<std::string>(arguments));
    } else if (command == "kill") {
      Kill();
    } else if (command == "restart") {
      Kill();
      Start();
    } else if (command == "freeze" || command == "thaw") {
      const bool freeze = command == "freeze";
      Require(m_server && kill(m_server->Pid(), freeze ? SIGSTOP : SIGCONT) == 0, "no server runs");
      // A signal takes effect a little later: until then the server may still answer.
      Require(WaitFor([&] { return IsStopped(m_server->Pid()) == freeze; }), "the server did not " + command);
    } else if (command == "tone") {
      PlayTone(arguments);
    } else if (command == "noise") {
      PlayNoise(arguments);
    } else if (command == "quiet") {
      m_players.clear();
    } else {
      Require(command == "record", "unknown command " + command);
      Record(arguments);
    }
    return "ok";
  }

 private:
  void Start() {
    std::string script;
    for (const Device& device : m_devices) {
      script += fmt::format("load-module {} {}\n", device.module, device.arguments);
    }
    // The socket comes last, so that a client finds every device at once.
    script += fmt::format(
        ".nofail\nset-default-sink speaker\nset-default-source microphone\n.fail\n"
        "load-module module-cli exit_on_eof=1\n"
        "load-module module-native-protocol-unix auth-anonymous=1 socket={}\n",
        (m_folder / "socket").string());
    WriteFile(m_folder / "server.pa", script);
    m_server.emplace(std::vector<std::string>{"pulseaudio", "-n",
                                              "--file=" + (m_folder / "server.pa").string(), "--daemonize=no",
                                              "--use-pid-file=no", "--exit-idle-time=-1", "--realtime=no",
                                              "--high-priority=no", "--log-target=null"});
    Require(WaitFor([this] { return Accepts(m_folder / "socket"); }), "PulseAudio does not start");
  }

  void Kill() {
    if (m_server) m_server->Kill(SIGKILL);
    m_server.reset();
    m_players.clear();
    std::filesystem::remove(m_folder / "socket");
  }

  void Add(const Device& device) {
    Pactl({"load-module", device.module, device.arguments});
    m_devices.push_back(device);
  }

  void Remove(const std::string& id) {
    std::erase_if(m_devices, [&id](const Device& device) { return device.id == id; });
    const auto modules = SplitLines(Pactl({"list", "short", "modules"}));
    const auto owner = std::ranges::find_if(
        modules, [&id](const std::string& line) { return line.find("_name=" + id + ' ') != line.npos; });
    Require(owner != modules.end(), "no device " + id);
    Pactl({"unload-module", std::to_string(std::stoul(*owner))});
  }

  void Play(const std::string& speaker, std::function<void(std::span<int16_t>)> fill) {
    Stream stream = OpenStream(PA_STREAM_PLAYBACK, speaker == "default" ? nullptr : speaker.c_str());
    Require(stream != nullptr, "cannot play on " + speaker);
    m_players.emplace_back([stream = std::move(stream), fill = std::move(fill)](const std::stop_token& stop) {
      std::vector<int16_t> block(10 * kSamplesPerMs);
      do {
        fill(block);
      } while (!stop.stop_requested() &&
               pa_simple_write(stream.get(), block.data(), std::span(block).size_bytes(), nullptr) == 0);
    });
  }

  void PlayTone(std::istream& arguments) {
    const auto speaker = Read<std::string>(arguments);
    const auto hertz = Read<double>(arguments);
    Play(speaker, [tone = Tone(hertz, Read<double>(arguments))](std::span<int16_t> block) mutable {
      tone.Fill(block);
    });
  }

  void PlayNoise(std::istream& arguments) {
    const auto speaker = Read<std::string>(arguments);
    const auto peak = static_cast<int16_t>(Read<double>(arguments) * kFullScale);
    Play(speaker, [noise = std::uniform_int_distribution<int16_t>(static_cast<int16_t>(-peak), peak),
                   random = std::minstd_rand()](std::span<int16_t> block) mutable {
      for (int16_t& sample : block) sample = noise(random);
    });
  }

  static void Record(std::istream& arguments) {
    const auto device = Read<std::string>(arguments);
    const auto samples = Listen(device, Read<size_t>(arguments));
    WriteFile(RestOf(arguments),
              {reinterpret_cast<const char*>(samples.data()), std::span(samples).size_bytes()});
  }

  TempDir m_folder;
  std::vector<Device> m_devices{Speaker("speaker"), Speaker("room"), Microphone("microphone", "room")};
  std::optional<ChildProcess> m_server;
  std::vector<std::jthread> m_players;
};

}  // namespace
}  // namespace support

int main() {
  return support::Serve([] { return support::SoundServer(); });
}
