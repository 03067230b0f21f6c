#include "platform/machine/linux/Sysfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "platform/base/include/UniqueFd.h"

namespace platform::machine {

std::vector<SysfsDevice> SysfsDevice::ListClass(const std::string& name) {
  std::vector<SysfsDevice> devices;
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/sys/class/" + name, error), end; entry != end;
       entry.increment(error)) {
    devices.emplace_back(entry->path());
  }
  std::ranges::sort(devices, {}, &SysfsDevice::m_path);
  return devices;
}

bool SysfsDevice::Exists() const { return access(m_path.c_str(), F_OK) == 0; }

std::optional<std::string> SysfsDevice::Text(const char* attribute) const {
  const UniqueFd file(open((m_path + "/" + attribute).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return std::nullopt;

  // An attribute is at most a page long and comes in one read.
  std::string text(4096, '\0');
  const ssize_t length = read(file.Get(), text.data(), text.size());
  if (length < 0) return std::nullopt;
  text.resize(length);
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

std::optional<int64_t> SysfsDevice::Number(const char* attribute) const {
  const std::string text = Text(attribute).value_or("");
  int64_t number = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) return std::nullopt;
  return number;
}

}  // namespace platform::machine
