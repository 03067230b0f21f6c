/*
 * Turns typed values into raw bytes in the machine's own byte order, and a sound file into samples
 * through sox, for the tests to compare.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace HALVORAN_FORMAT {

using Samples = std::vector<int16_t>;

template <typename T>
std::string BytesOf(const std::vector<T>& values) {
  return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

/// The samples of a file as sox reads them, in 16 bits.
inline Samples ReadWithSox(const std::filesystem::path& file) {
  // Dithering would add noise and make exact comparisons fail.
  const std::string bytes = support::Run({"sox", "-V1", "--no-dither", file, "-t", "s16", "-"});
  Samples samples(bytes.size() / sizeof(int16_t));
  bytes.copy(reinterpret_cast<char*>(samples.data()), bytes.size());
  return samples;
}

}  // namespace HALVORAN_FORMAT
