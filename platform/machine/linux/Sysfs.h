#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::machine {

/// A device's folder in /sys, whose files are its attributes.
class SysfsDevice {
 public:
  explicit SysfsDevice(std::string path) : m_path(std::move(path)) {}

  /// The devices of a class, such as "power_supply", in the order of their names.
  static std::vector<SysfsDevice> ListClass(const std::string& name);

  bool Exists() const;

  /// Without the line feed that ends it. Nothing when the attribute is missing, barred or fails.
  std::optional<std::string> Text(const char* attribute) const;
  std::optional<int64_t> Number(const char* attribute) const;

 private:
  std::string m_path;
};

}  // namespace platform::machine
