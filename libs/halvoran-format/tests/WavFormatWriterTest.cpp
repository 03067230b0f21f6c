/*
 * Writes files with the writer and judges them with sox, either by comparing bytes or by reading
 * the samples back. Each file has to be closed first, by `CloseFile`, the destructor or the next
 * `OpenFile`, because only then is its header complete. The later tests cover opens that must fail
 * and what they leave untouched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "libs/halvoran-format/src/WavFormatWriter.h"
#include "libs/halvoran-format/tests/Samples.h"
#include "tests/support/Files.h"

namespace HALVORAN_FORMAT {
namespace {

using enum WavChannelFormat;
using enum WavSampleFormat;

const uint8_t* AsBytes(const void* data) { return static_cast<const uint8_t*>(data); }

class WavFormatWriterTest : public testing::Test {
 protected:
  const support::TempDir m_folder;
  const std::filesystem::path m_file = m_folder / "sound.wav";
  WavFormatWriter m_writer;
};

TEST_F(WavFormatWriterTest, WritesTheVeryFileThatSoxWrites) {
  support::Run({"sox", "-n", "-b", "16", "-c", "2", "-r", "48000", m_folder / "sox.wav", "synth", "0.01",
                "sine", "440", "vol", "0.9"});
  const Samples samples = ReadWithSox(m_folder / "sox.wav");
  {
    // A writer of its own, whose destructor at the end of the block completes the header before
    // the files are compared.
    WavFormatWriter writer;
    ASSERT_EQ(writer.OpenFile(m_file.c_str(), 2, 48000, kInt16, kInterleaved), 0);
    EXPECT_EQ(writer.SetFrameData(AsBytes(samples.data()), 400), 800U);
    // 0.01 seconds at 48000 Hz are 480 frames, or 960 samples: 400 frames came first, so the other
    // 80 begin at sample 800.
    EXPECT_EQ(writer.SetFrameData(AsBytes(&samples.at(800)), 80), 160U);
  }
  EXPECT_EQ(support::ReadFile(m_file), support::ReadFile(m_folder / "sox.wav"));
}

// Every layout holds the frames (0.5, -1) and (0.25, 2). For a 16-bit file the writer converts by
// 32767 and cuts the fraction, so 0.25 gives 8191; in a float file the values are stored as they
// are, and sox scales by 32768 and gets 8192. The 2 is clipped either way. An unknown layout opens
// but writes no samples.
TEST_F(WavFormatWriterTest, SoxReadsEveryLayoutInterleaved) {
  const float interleaved[] = {0.5, -1, 0.25, 2};
  const float planar[] = {0.5, 0.25, -1, 2};
  const float* const buffers[] = {&planar[0], &planar[2]};
  const Samples converted{16383, -32767, 8191, 32767};
  const Samples copied{16384, -32768, 8192, 32767};
  const std::tuple<WavSampleFormat, WavChannelFormat, const void*, Samples> cases[] = {
      {kInt16, kPlanar, planar, converted},          {kInt16, kSeparateBuffers, buffers, converted},
      {kFloat32, kInterleaved, interleaved, copied}, {kFloat32, kPlanar, planar, copied},
      {kFloat32, kSeparateBuffers, buffers, copied}, {kInt16, static_cast<WavChannelFormat>(3), planar, {}},
  };
  for (const auto& [sampleFormat, channelFormat, data, expected] : cases) {
    ASSERT_EQ(m_writer.OpenFile(m_file.c_str(), 2, 44100, sampleFormat, channelFormat), 0);
    EXPECT_EQ(m_writer.SetFrameData(AsBytes(data), 2), expected.size());
    m_writer.CloseFile();
    EXPECT_EQ(ReadWithSox(m_file), expected);
  }
}

TEST_F(WavFormatWriterTest, AFailedOpenIsReportedAndCompletesTheFileBeforeIt) {
  const int16_t sample = 7;
  ASSERT_EQ(m_writer.OpenFile(m_file.c_str(), 1, 8000, kInt16, kInterleaved), 0);
  m_writer.SetFrameData(AsBytes(&sample), 1);

  const std::string missing = m_folder / "missing" / "sound.wav";
  // Writes to /dev/full fail for lack of space. The very first failure already closes the file
  // before it, so the later `SetFrameData` has nowhere to write and "sound.wav" keeps its one
  // sample.
  for (const char* path :
       {static_cast<const char*>(nullptr), m_folder.Path().c_str(), "/dev/full", missing.c_str()}) {
    EXPECT_EQ(m_writer.OpenFile(path, 1, 8000, kInt16, kInterleaved), -1);
  }
  EXPECT_FALSE(std::filesystem::exists(m_folder / "missing"));
  EXPECT_EQ(m_writer.SetFrameData(AsBytes(&sample), 1), 0U);
  EXPECT_EQ(ReadWithSox(m_file), Samples{7});
}

TEST_F(WavFormatWriterTest, WritesNeitherThroughALinkNorIntoAnotherUsersFileOrFolder) {
  const std::filesystem::path victim = m_folder / "victim";
  support::WriteFile(victim, "kept");
  std::filesystem::create_symlink(victim, m_file);
  EXPECT_EQ(m_writer.OpenFile(m_file.c_str(), 1, 8000, kInt16, kInterleaved), -1);

  if (geteuid() == 0) {  // root can make up the other user
    ASSERT_EQ(chown(victim.c_str(), 65534, 65534), 0);
    EXPECT_EQ(m_writer.OpenFile(victim.c_str(), 1, 8000, kInt16, kInterleaved), -1);
    // A folder that another user prepared may be read by them, or swapped for another.
    for (const mode_t mode : {0700, 0777}) {
      // `to_string` prints the mode in decimal, so the folders are "theirs-448" and "theirs-511".
      const std::filesystem::path theirs = m_folder / ("theirs-" + std::to_string(mode));
      std::filesystem::create_directory(theirs);
      // Set explicitly, as the umask may have taken bits from the mode that `create_directory`
      // gave.
      ASSERT_EQ(chmod(theirs.c_str(), mode), 0);
      ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
      EXPECT_EQ(m_writer.OpenFile((theirs / "sound.wav").c_str(), 1, 8000, kInt16, kInterleaved), -1);
      // A refusal must come before the file is created, not after.
      EXPECT_TRUE(std::filesystem::is_empty(theirs)) << theirs;
    }
  }
  EXPECT_EQ(support::ReadFile(victim), "kept");
}

}  // namespace
}  // namespace HALVORAN_FORMAT
