// Holds a testbed for the JavaScript tests. Each line of input is a command and its arguments; each
// line of output is "ok" and the result, or "error" and the reason. Fields are percent-encoded and
// separated by single blanks, and bytes are base64.

#include <poll.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "tests/support/hardware/EmulatedCard.h"
#include "tests/support/hardware/Testbed.h"

namespace support {
namespace {

using Fields = std::vector<std::string>;

std::string Take(gchar* text) {
  const g_autofree gchar* owned = text;
  return owned;
}

Fields Split(const std::string& line) {
  Fields fields;
  std::istringstream stream(line + ' ');
  for (std::string field; std::getline(stream, field, ' ');) {
    fields.push_back(Take(g_uri_unescape_string(field.c_str(), nullptr)));
  }
  return fields;
}

void WriteBytes(int descriptor, std::string base64) {
  gsize size = 0;
  const guchar* bytes = g_base64_decode_inplace(base64.data(), &size);
  if (write(descriptor, bytes, size) != static_cast<ssize_t>(size)) {
    throw std::runtime_error("the node did not take the bytes");
  }
}

std::string ReadPendingBytes(int descriptor) {
  guchar bytes[4096];
  pollfd source{descriptor, POLLIN, 0};
  const ssize_t size =
      poll(&source, 1, 0) > 0 && (source.revents & POLLIN) ? read(descriptor, bytes, sizeof bytes) : 0;
  return size > 0 ? Take(g_base64_encode(bytes, size)) : "";
}

uint32_t Input(const std::string& hasSignal) {
  return hasSignal == "true" ? EmulatedCard::kSignal : EmulatedCard::kNoSignal;
}

class Host {
 public:
  std::string Execute(const Fields& fields) {
    const std::string& command = fields.at(0);
    if (command == "root") return m_testbed.Root();
    const std::string& subject = fields.at(1);
    if (command == "add") {
      m_testbed.Add(subject);
    } else if (command == "remove") {
      m_testbed.Remove(subject);
    } else if (command == "setAttribute") {
      m_testbed.SetAttribute(subject, fields.at(2), fields.at(3));
    } else if (command == "writeNode") {
      WriteBytes(m_testbed.DeviceEnd(subject), fields.at(2));
    } else if (command == "readNode") {
      return ReadPendingBytes(m_testbed.DeviceEnd(subject));
    } else if (command == "plugCard") {
      const EmulatedCard::Options options{.serial = subject, .input = Input(fields.at(2))};
      return m_cards.try_emplace(subject, m_testbed, options).first->second.Name();
    } else if (command == "setCardSignal") {
      m_cards.at(subject).SetInput(Input(fields.at(2)));
    } else if (command == "unplugCard") {
      m_cards.erase(subject);
    } else {
      throw std::runtime_error("unknown command " + command);
    }
    return {};
  }

 private:
  Testbed m_testbed;
  std::map<std::string, EmulatedCard> m_cards;  // by serial number
};

}  // namespace
}  // namespace support

int main() {
  using namespace support;
  const auto reply = [](const char* status, const std::string& text) {
    std::cout << status << ' ' << Take(g_uri_escape_string(text.c_str(), nullptr, false)) << std::endl;
  };
  Host host;
  for (std::string line; std::getline(std::cin, line);) {
    try {
      reply("ok", host.Execute(Split(line)));
    } catch (const std::exception& error) {
      reply("error", error.what());
    }
  }
}
