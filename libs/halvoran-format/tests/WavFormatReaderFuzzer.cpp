/*
 * Feeds arbitrary bytes to the reader as a file in memory, reads to the end and then once more in
 * loop mode.
 */
#include <sys/mman.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "libs/halvoran-format/src/WavFormatReader.h"
#include "platform/base/include/UniqueFd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::UniqueFd file(memfd_create("wav", MFD_CLOEXEC));
  platform::WriteAll(file.Get(), {reinterpret_cast<const char*>(data), size});

  HALVORAN_FORMAT::WavFormatReader reader;
  bool ended = false;
  // The reader takes a path, and this one names the descriptor that `file` holds open.
  const std::string path = "/proc/self/fd/" + std::to_string(file.Get());
  if (reader.OpenFile(path.c_str(), [&] { ended = true; }) != 0) return 0;

  constexpr size_t kFrames = 7;
  const size_t frameSize = reader.GetWavChunkFormat().channels * sizeof(int16_t);
  std::vector<uint8_t> block(kFrames * frameSize);
  size_t delivered = 0;
  while (!ended) {
    delivered += reader.GetNextFrameData(block.data(), kFrames) * frameSize;
    // Also stops a reader that delivers frames for ever without reporting the end.
    if (delivered > size) std::abort();
  }
  reader.SetLoopMode(true);
  reader.GetNextFrameData(block.data(), kFrames);
  return 0;
}
