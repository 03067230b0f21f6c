#include "addons/halvoran-vireo/src/frames/RegionName.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>

namespace HALVORAN_VIREO::slots {
namespace {

constexpr size_t kHashDigits = 12;
constexpr size_t kCounterDigits = 20;

constinit std::atomic<uint64_t> g_incrementCounter = 0;

std::string SaltedHash(const std::string& text) {
  static const uint64_t salt = [] {
    std::random_device entropy;
    return std::uniform_int_distribution<uint64_t>()(entropy);
  }();
  return std::to_string(std::hash<std::string>()(std::to_string(salt) + text)).substr(0, kHashDigits);
}

bool IsNumber(std::string_view text, size_t maxDigits) {
  return !text.empty() && text.size() <= maxDigits &&
         std::ranges::all_of(text, [](char character) { return character >= '0' && character <= '9'; });
}

}  // namespace

std::string NewRegionName(const std::string& sid, const std::string& serverName) {
  return SaltedHash(sid) + "_" + SaltedHash(serverName) + "_" + std::to_string(++g_incrementCounter);
}

bool IsRegionName(std::string_view name) {
  const size_t first = name.find('_');
  const size_t last = name.rfind('_');
  return first != last && IsNumber(name.substr(0, first), kHashDigits) &&
         IsNumber(name.substr(first + 1, last - first - 1), kHashDigits) &&
         IsNumber(name.substr(last + 1), kCounterDigits);
}

}  // namespace HALVORAN_VIREO::slots
