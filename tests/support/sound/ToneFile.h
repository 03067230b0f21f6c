#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/halvoran-format/src/WavFormatWriter.h"
#include "tests/support/sound/Tone.h"

namespace support {

/// Writes `seconds` of a mono tone at 48 kHz into a WAV file, and answers the file's path. Its user links the
/// format library.
inline std::string WriteToneFile(const std::filesystem::path& file, double hertz, double seconds,
                                 double amplitude = kToneAmplitude) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * kToneSampleRate));
  Tone(hertz, amplitude).Fill(samples);
  HALVORAN_FORMAT::WavFormatWriter writer;
  EXPECT_EQ(writer.OpenFile(file.c_str(), 1, kToneSampleRate, HALVORAN_FORMAT::WavSampleFormat::kInt16,
                            HALVORAN_FORMAT::WavChannelFormat::kInterleaved),
            0);
  writer.SetFrameData(reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
  writer.CloseFile();
  return file;
}

}  // namespace support
