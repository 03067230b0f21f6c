// What it costs to write a 1080p frame into a region and to read it back, in memcpys between the same places.

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "libs/halvoran-shm/src/SharedFrame.h"
#include "libs/halvoran-shm/src/Shm.h"

using namespace HALVORAN_SHM::frameHelpers;

int main() {
  constexpr FrameFormat kFormat{
      .width = 1920, .height = 1080, .yStride = 1920, .uStride = 960, .vStride = 960};
  // The cast comes before the product, which is therefore computed as size_t: 1920 * 1080 =
  // 2073600.
  constexpr size_t kLumaSize = size_t{kFormat.width} * kFormat.height;
  constexpr size_t kHeaderSize = sizeof(SharedFrameHeader);
  // I420 has a full luma plane and two chroma planes of a quarter of its size, hence 3/2: 3110400
  // bytes after the header.
  constexpr size_t kSize = kHeaderSize + kLumaSize * 3 / 2;
  constexpr int kRounds = 1001;

  // The process id in the name keeps two runs at the same time from sharing a region.
  HALVORAN_SHM::Shm shm("halvoran-bench-" + std::to_string(getpid()), kSize);
  if (shm.CreateOrOpen(true) != HALVORAN_SHM::kOk) return 1;
  const std::span region = shm.Bytes();
  const std::vector<uint8_t> planes(kSize - kHeaderSize, 0x5A);
  // The planes lie back to back: U starts at 2073600 and V a quarter of the luma size later, at
  // 2592000.
  const I420Frame frame{kFormat, planes.data(), &planes[kLumaSize], &planes[kLumaSize * 5 / 4]};
  std::vector<uint8_t> out(kSize);

  // In each pass the writes come first, because the reads need a frame in the region.
  for (const bool scrambled : {false, true}) {
    bench::Report(
        scrambled ? "writeScrambled" : "write",
        bench::CostRatio([&] { CopyVideoFrame(region, 0, frame, scrambled); },
                         [&] { std::memcpy(&region[kHeaderSize], planes.data(), planes.size()); }, kRounds));
    bench::Report(scrambled ? "readScrambled" : "read",
                  bench::CostRatio([&] { ReadFrame(region, kSize, out); },
                                   [&] { std::memcpy(out.data(), region.data(), kSize); }, kRounds));
    // A read that turned the frame down could end early and look cheap, so one more read is
    // checked and a failure ends the bench with 1.
    if (ReadFrame(region, kSize, out).status != ReadStatus::kCopied) return 1;
  }
}
