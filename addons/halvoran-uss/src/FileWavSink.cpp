#include "addons/halvoran-uss/src/FileWavSink.h"

#include "libs/halvoran-format/src/WavFormatWriter.h"

namespace HALVORAN_USS {

void FileWavSink::Open(int channels, int sampleRate, int /*bitsPerSample*/) {
  m_channels = channels;
  m_sampleRate = sampleRate;
}

void FileWavSink::Close() {
  using namespace HALVORAN_FORMAT;
  if (m_samples.empty()) return;
  WavFormatWriter writer;
  writer.OpenFile(m_path.c_str(), static_cast<int16_t>(m_channels), m_sampleRate, WavSampleFormat::kInt16,
                  WavChannelFormat::kInterleaved);
  writer.SetFrameData(reinterpret_cast<const uint8_t*>(m_samples.data()), m_samples.size() / m_channels);
}

void FileWavSink::WriteSample(std::span<const int16_t> samples) {
  m_samples.insert(m_samples.end(), samples.begin(), samples.end());
}

}  // namespace HALVORAN_USS
