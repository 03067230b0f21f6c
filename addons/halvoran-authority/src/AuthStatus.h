#pragma once

#include <array>
#include <string_view>

namespace HALVORAN_AUTHORITY {

/// The state of a permission. Devices have the first five; the screen and accessibility the last two.
enum class AuthStatus { kUnknown, kNotDetermined, kRestricted, kDenied, kGranted, kNoPermission };

/// What JavaScript and the log call it.
constexpr std::string_view TextOf(AuthStatus status) {
  constexpr std::array kValues{"unknown", "not-determined", "restricted",
                               "denied",  "granted",        "no-permission"};
  return kValues.at(static_cast<size_t>(status));
}

}  // namespace HALVORAN_AUTHORITY
