#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "libs/halvoran-shm/src/SharedFrame.h"
#include "libs/halvoran-shm/src/Shm.h"
#include "platform/base/include/UniqueFd.h"
#include "tests/support/Files.h"

namespace HALVORAN_SHM::frameHelpers {
namespace {

constexpr FrameFormat k1080p{.width = 1920, .height = 1080, .yStride = 1920, .uStride = 960, .vStride = 960};
constexpr size_t kFrameSize = 40 + 1920 * 1080 * 3 / 2;

// A region cut short under a reader: whichever of its pages are touched after the cut would raise SIGBUS. The
// header's page stays, so the faults land in the copy of the planes, after every check of the header.
TEST(CutShort, AReaderSkipsTheFrameOfARegionCutShortAndReadsItOnceItIsWholeAgain) {
  const support::TempDir unique;
  const std::string name = unique.Path().filename();
  const std::vector<uint8_t> planes(kFrameSize - 40, 0x5A);
  const I420Frame frame{k1080p, planes.data(), &planes[1920 * 1080], &planes[1920 * 1080 * 5 / 4]};

  for (const bool scrambled : {false, true}) {
    Shm writer(name, kFrameSize);
    ASSERT_EQ(writer.CreateOrOpen(true), kOk);
    CopyVideoFrame(writer.Bytes(), 7, frame, scrambled);
    Shm reader(name, kFrameSize);
    ASSERT_EQ(reader.CreateOrOpen(false), kOk);
    const platform::UniqueFd fd(shm_open(("/" + name).c_str(), O_RDWR, 0));
    ASSERT_TRUE(fd);

    std::vector<uint8_t> out(kFrameSize);
    int cutShort = 0;
    {
      const std::jthread cutter([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
          ASSERT_EQ(ftruncate(fd.Get(), 4096), 0);
          ASSERT_EQ(ftruncate(fd.Get(), kFrameSize), 0);
        }
      });
      while (cutShort < 20) {
        const ReadResult result = ReadFrame(reader.Bytes(), kFrameSize, out);
        ASSERT_NE(result.status, ReadStatus::kDoesNotFit);
        cutShort += result.status == ReadStatus::kCutShort;
      }
    }
    const ReadResult whole = ReadFrame(reader.Bytes(), kFrameSize, out);
    ASSERT_EQ(whole.status, ReadStatus::kCopied) << scrambled;
    EXPECT_EQ(whole.header.frameId, 7u);
    EXPECT_EQ(whole.header.format, k1080p);
  }
}

}  // namespace
}  // namespace HALVORAN_SHM::frameHelpers
