// frame-writer <name> <buffer size> <buffers> <plain|scrambled>
//
// Writes frames into a new region as fast as it can, until its input ends. Everything about a frame follows
// from its id, so a reader can tell whether it got exactly one: see `isWhole` in reader.test.js.

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "libs/halvoran-shm/src/SharedFrame.h"
#include "libs/halvoran-shm/src/Shm.h"

using namespace HALVORAN_SHM::frameHelpers;

int main(int /*argc*/, char** argv) {
  const size_t bufferSize = std::stoul(argv[2]);
  const size_t bufferNumber = std::stoul(argv[3]);
  const bool scrambled = std::string_view(argv[4]) == "scrambled";

  HALVORAN_SHM::Shm region(argv[1], bufferSize * bufferNumber);
  if (region.CreateOrOpen(true) != HALVORAN_SHM::kOk) return 1;

  const std::jthread writer([&](const std::stop_token& stop) {
    std::vector<uint8_t> pixels(bufferSize);
    for (uint32_t id = 0; !stop.stop_requested(); ++id) {
      std::ranges::fill(pixels, static_cast<uint8_t>(id));
      const FrameFormat format{.width = 160,
                               .height = 2 + id % 60 * 2,
                               .rotation = id,
                               .yStride = 160,
                               .uStride = 80,
                               .vStride = 80};
      CopyVideoFrame(region.Bytes().subspan(id % bufferNumber * bufferSize, bufferSize), id,
                     {format, pixels.data(), pixels.data(), pixels.data()}, scrambled);
    }
  });
  while (std::getchar() != EOF) {
  }
}
