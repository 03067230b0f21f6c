// Holds a testbed for the JavaScript tests; index.js explains the commands. It greets with the testbed's
// folder. Arguments are percent-encoded, and bytes are base64.

#include <poll.h>

#include <map>

#include "platform/base/include/UniqueFd.h"
#include "tests/support/Commands.h"
#include "tests/support/hardware/EmulatedCard.h"

namespace support {
namespace {

// The return value is copied from the text before g_autofree frees GLib's buffer.
std::string Take(gchar* text) {
  const g_autofree gchar* owned = text;
  return owned;
}

// Blanks split the words before decoding, so a%20b arrives as the one argument "a b". An exhausted
// stream gives an empty string, which lets Run ask for two words whatever the command.
std::string Next(std::istream& arguments) {
  std::string word;
  arguments >> word;
  return Take(g_uri_unescape_string(word.c_str(), nullptr));
}

// Decodes within its own copy, as the bytes never outgrow their text: the four characters AQI=
// become the two bytes 1 and 2.
void WriteBytes(int descriptor, std::string base64) {
  gsize size = 0;
  g_base64_decode_inplace(base64.data(), &size);
  Require(platform::WriteAll(descriptor, {base64.data(), size}), "the node did not take the bytes");
}

std::string ReadPendingBytes(int descriptor) {
  guchar bytes[4096];
  pollfd source{descriptor, POLLIN, 0};
  // The zero timeout keeps the read from blocking when nothing is pending; the answer is then
  // empty.
  const bool isPending = poll(&source, 1, 0) > 0 && (source.revents & POLLIN);
  const ssize_t size = isPending ? read(descriptor, bytes, sizeof bytes) : 0;
  return size > 0 ? Take(g_base64_encode(bytes, size)) : "";
}

uint32_t Input(const std::string& hasSignal) {
  return hasSignal == "true" ? EmulatedCard::kSignal : EmulatedCard::kNoSignal;
}

class Hardware {
 public:
  std::string Greeting() const { return m_testbed.Root(); }

  std::string Run(const std::string& command, std::istream& arguments) {
    const std::string subject = Next(arguments);
    const std::string value = Next(arguments);
    if (command == "readNode") return ReadPendingBytes(m_testbed.DeviceEnd(subject));
    if (command == "plugCard") {
      const EmulatedCard::Options options{.serial = subject, .input = Input(value)};
      // A serial that is already plugged keeps its card: the new options are ignored and the
      // existing card's name is returned.
      return m_cards.try_emplace(subject, m_testbed, options).first->second.Name();
    }

    if (command == "add") {
      m_testbed.Add(subject);
    } else if (command == "remove") {
      m_testbed.Remove(subject);
    } else if (command == "setAttribute") {
      m_testbed.SetAttribute(subject, value, Next(arguments));
    } else if (command == "writeNode") {
      WriteBytes(m_testbed.DeviceEnd(subject), value);
    } else if (command == "setCardSignal") {
      m_cards.at(subject).SetInput(Input(value));
    } else {
      Require(command == "unplugCard", "unknown command " + command);
      // An unknown serial is no error here, while at() above throws for one.
      m_cards.erase(subject);
    }
    return "ok";
  }

 private:
  Testbed m_testbed;
  // Declared after the testbed that the cards are built on, so that they are destroyed before it.
  std::map<std::string, EmulatedCard> m_cards;  ///< By serial number.
};

}  // namespace
}  // namespace support

int main() {
  return support::Serve([] { return support::Hardware(); });
}
