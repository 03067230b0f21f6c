/*
 * Builds WAV files byte by byte, or lets sox write them, and checks what the reader delivers,
 * refuses and logs. The helpers nest: `Format` and `Data` make chunks, `Wave` wraps them in a RIFF
 * header, and the fixture writes the result to `m_file` and opens it. Each end that the reader
 * reports raises `m_ends`, which `Open` sets back to 0 and `ReadToEnd` waits for. Broken sizes,
 * sparse files and pipes check that an open ends soon, whatever the file claims.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "libs/halvoran-format/src/WavFormatReader.h"
#include "libs/halvoran-format/tests/Samples.h"
#include "platform/base/include/UniqueFd.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_FORMAT {
namespace {

// The size field leaves out the zero byte that pads an odd body: "x" gives the size 1 but takes up
// two bytes, so the chunk is 10 bytes long.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + BytesOf<uint32_t>({static_cast<uint32_t>(body.size())}) + body +
         std::string(body.size() % 2, '\0');
}

// Eight 16-bit fields make the 16-byte body. 48000 and the 0 after it are the two halves of the
// 32-bit sample rate, low half first. The byte rate and the block size stay 0, so files made here
// open only as long as the reader does not depend on those two.
std::string Format(uint16_t audioFormat, uint16_t channels, uint16_t bits,
                   const std::string& extension = "") {
  return Chunk("fmt ", BytesOf<uint16_t>({audioFormat, channels, 48000, 0, 0, 0, 0, bits}) + extension);
}

std::string Data(const Samples& samples) { return Chunk("data", BytesOf(samples)); }

std::string Wave(const std::string& chunks) { return Chunk("RIFF", "WAVE" + chunks); }

/// A file of `head`, a hole of `hole` bytes that reads as empty chunks, and `tail`; the RIFF header that
/// `head` begins with gives the size of the whole.
void WriteSparse(const std::filesystem::path& file, const std::string& head, int64_t hole,
                 const std::string& tail) {
  // With an empty `Wave("")` as head (12 bytes), a hole of 80,000,000 and a tail of 44, the file
  // has 80,000,056 bytes and the header says 80,000,048, as a RIFF size leaves out its own first 8
  // bytes.
  const int64_t size = static_cast<int64_t>(head.size() + tail.size()) + hole;
  support::WriteFile(file, "RIFF" + BytesOf<uint32_t>({static_cast<uint32_t>(size - 8)}) + head.substr(8));
  const platform::UniqueFd fd(open(file.c_str(), O_WRONLY | O_CLOEXEC));
  // Writing past the end leaves a hole that reads as zeros, and every 8 zero bytes pass for a
  // chunk with a size of 0.
  ASSERT_EQ(pwrite(fd.Get(), tail.data(), tail.size(), size - static_cast<int64_t>(tail.size())),
            static_cast<ssize_t>(tail.size()));
}

class WavFormatReaderTest : public testing::Test {
 protected:
  int Open() {
    m_ends = 0;
    return m_reader.OpenFile(m_file.c_str(), [this] { ++m_ends; });
  }

  int Open(const std::string& bytes) {
    support::WriteFile(m_file, bytes);
    return Open();
  }

  /// The answer and the whole block, in which 99 is a sample that was left alone.
  std::pair<size_t, Samples> Next(size_t frames) {
    // The block is sized by the channels of the open file, so two stereo frames take four samples.
    Samples block(frames * m_reader.GetWavChunkFormat().channels, 99);
    return {m_reader.GetNextFrameData(reinterpret_cast<uint8_t*>(block.data()), frames), block};
  }

  // Ends only when the callback has run, so the reader must not be in loop mode. `block.size() /
  // 100` is the number of channels: 3 frames of stereo keep 3 * 200 / 100 = 6 samples, and the
  // padding behind them is dropped.
  Samples ReadToEnd() {
    Samples samples;
    while (m_ends == 0) {
      const auto [frames, block] = Next(100);
      std::copy_n(block.begin(), frames * block.size() / 100, std::back_inserter(samples));
    }
    return samples;
  }

  // Declared first because `m_file` is built from it; it is also destroyed last, after the reader.
  const support::TempDir m_folder;
  const std::filesystem::path m_file = m_folder / "sound.wav";
  WavFormatReader m_reader;
  int m_ends = 0;
};

using Block = std::pair<size_t, Samples>;

TEST_F(WavFormatReaderTest, PadsTheLastBlockThenLoopsOrReportsTheEndOnce) {
  ASSERT_EQ(Open(Wave(Format(1, 2, 16) + Data({1, 2, 3, 4, 5, 6}))), 0);
  m_reader.SetLoopMode(true);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Next(2), Block(2, {1, 2, 3, 4}));
    // Only one of the three frames is left: the answer counts that one, and zeros rather than 99
    // fill the rest. The next round starts at 1 again, without a report of the end.
    EXPECT_EQ(Next(2), Block(1, {5, 6, 0, 0}));
  }
  EXPECT_EQ(m_ends, 0);

  m_reader.SetLoopMode(false);
  // The reader still stands at the end after the second round, so the first call without looping
  // reports it and the second call stays silent.
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(Next(2).first, 0U);
    EXPECT_EQ(m_ends, 1);
  }

  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Next(2), Block(2, {1, 2, 3, 4}));
  m_reader.CloseFile();
  EXPECT_EQ(Next(2).first, 0U);
}

TEST_F(WavFormatReaderTest, TheEndCallbackMayCloseTheFile) {
  support::WriteFile(m_file, Wave(Format(1, 1, 16) + Data({})));
  // `ends` is read after `CloseFile`, from the callback's own captures. If closing destroyed the
  // running callback, this read would touch freed memory.
  m_reader.OpenFile(m_file.c_str(), [this, ends = std::make_shared<int>(1)] {
    m_reader.CloseFile();
    m_ends = *ends;
  });
  EXPECT_EQ(ReadToEnd(), Samples{});
}

TEST_F(WavFormatReaderTest, ReadsTheDataChunkAndNothingElse) {
  const std::string mono = Format(1, 1, 16);
  const std::string data = Data({1, 2, 3});
  // Every case must yield the same three samples. Bytes after the data chunk, padding and a lone
  // half frame are left out, while a data size of 0xFFFFFFFF or 0 with samples behind it means
  // that the data runs to the end of the file. The literals with zero bytes need an explicit
  // length, or the string would stop at the first of them.
  const std::pair<const char*, std::string> cases[] = {
      {"a chunk after the data", Wave(mono + data + Chunk("LIST", "INFO"))},
      {"odd chunks on the way", Wave(Chunk("junk", "x") + mono + Chunk("note", "odd") + data)},
      {"a longer format body", Wave(Format(1, 1, 16, "longer!") + data)},
      {"half a frame at the end", Wave(mono + Chunk("data", BytesOf<int16_t>({1, 2, 3}) + "x"))},
      {"a size that was never filled in", Wave(mono + "data\xff\xff\xff\xff" + BytesOf<int16_t>({1, 2, 3}))},
      {"the sizes of a writer that never closed", std::string("RIFF\0\0\0\0WAVE", 12) + mono +
                                                      std::string("data\0\0\0\0", 8) +
                                                      BytesOf<int16_t>({1, 2, 3})},
  };
  for (const auto& [name, bytes] : cases) {
    ASSERT_EQ(Open(bytes), 0) << name;
    EXPECT_EQ(ReadToEnd(), (Samples{1, 2, 3})) << name;
  }
}

TEST_F(WavFormatReaderTest, ConvertsAndClampsFloats) {
  ASSERT_EQ(Open(Wave(Format(3, 1, 32) + Chunk("data", BytesOf<float>({0.5, -1, 7, -INFINITY, NAN})))), 0);
  // Floats are scaled by 32767 and cut towards zero: 0.5 gives 16383.5 and so 16383. 7 and minus
  // infinity are clamped to the two ends, and NaN becomes silence.
  EXPECT_EQ(ReadToEnd(), (Samples{16383, -32767, 32767, -32767, 0}));
}

TEST_F(WavFormatReaderTest, RefusesWhatItCannotPlayAndSaysWhy) {
  m_reader.setLogPath(m_folder.Path(), 0);
  EXPECT_EQ(m_reader.OpenFile(nullptr, {}), -1);
  EXPECT_EQ(Open(), -1) << "no such file";

  const std::string data = Data({1, 2, 3, 4, 5, 6});
  // The format cases pair a format number with a bit depth: 1 plays with 16 bits and 3 with 32, as
  // other tests show, so 1 with 32 is refused although each number is valid by itself. 0xFFFE is
  // logged as 65534.
  const std::pair<std::string, const char*> cases[] = {
      {"", "cann't find RIFF"},
      {Chunk("RIFF", "AVI "), "can't find WAVE"},
      {Wave(data), "read fmt chunk failed !"},
      {Wave(Chunk("fmt ", "ab") + data), "can't find fmt chunk"},
      {Wave(Format(1, 1, 16)), "read data chunk failed !"},
      {Wave(Format(1, 1, 8) + data), "unsupported format : 1, 8 bits"},
      {Wave(Format(1, 1, 32) + data), "unsupported format : 1, 32 bits"},
      {Wave(Format(3, 1, 64) + data), "unsupported format : 3, 64 bits"},
      {Wave(Format(0xFFFE, 1, 16) + data), "unsupported format : 65534"},
      {Wave(Format(1, 0, 16) + data), " 0 channels"},
      {Wave(Format(1, 40000, 16) + data), " 40000 channels"},
  };
  for (const auto& [bytes, reason] : cases) {
    EXPECT_EQ(Open(bytes), -1) << reason;
    // A refused file must leave nothing to read, not even from a format that was parsed before the
    // refusal.
    EXPECT_EQ(Next(1).first, 0U) << reason;
    EXPECT_THAT(support::ReadLogs(m_folder.Path()), testing::HasSubstr(reason));
  }

  // Files made to hold the reader: each is judged from its first chunks.
  const std::string mono = Format(1, 1, 16);
  constexpr int64_t kGiB = int64_t{1} << 30;
  const struct {
    const char* name;
    std::function<void()> make;
    const char* reason;
  } hostile[] = {
      {"10,000,000 empty chunks before the format",
       [&] { WriteSparse(m_file, Wave(""), 10'000'000 * 8, mono + data); },
       "refused: more than 64 chunks before \"fmt \""},
      {"a sparse 1 GiB file", [&] { WriteSparse(m_file, Wave(mono), kGiB, data); },
       "refused: more than 64 chunks before \"data\""},
      {"a chunk that runs past the file",
       [&] {
         // Offset 16 is the size field of "junk", after 12 bytes of RIFF header and the 4 of its
         // id. The bytes f0 ff ff ff read as 4294967280, and the chunk's body would begin at 20,
         // as the message says.
         support::WriteFile(m_file, Wave(Chunk("junk", "") + mono + data).replace(16, 4, "\xf0\xff\xff\xff"));
       },
       "refused: a chunk of 4294967280 bytes at 20 runs past the end at "},
      {"the data after the end that the header gives", [&] { support::WriteFile(m_file, Wave(mono) + data); },
       "read data chunk failed !"},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(m_file.c_str(), 0600), 0); }, "read file failed: fd is NULL"},
  };
  for (const auto& [name, make, reason] : hostile) {
    // `mkfifo` fails on a name that exists, so the file of the case before has to go.
    std::filesystem::remove(m_file);
    make();
    EXPECT_EQ(Open(), -1) << name;
    EXPECT_THAT(support::ReadLogs(m_folder.Path()), testing::HasSubstr(reason)) << name;
  }
}

TEST_F(WavFormatReaderTest, NeverWaitsOnAPipeSwappedInAfterTheCheck) {
  const std::filesystem::path pipe = m_folder / "pipe";
  const std::filesystem::path sound = m_folder / "real.wav";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  support::WriteFile(sound, Wave(Format(1, 1, 16) + Data({1})));

  // One thread puts the pipe and the file in turn under the name that the reader opens.
  std::atomic<bool> done = false;
  std::thread swapper([&] {
    for (int round = 0; !done; ++round) {
      const std::filesystem::path next = m_folder / "next";
      // The link is made under a spare name and renamed over `m_file`, so the name never goes
      // missing between rounds. Taking turns matters: renaming one link onto another of the same
      // file does nothing and would leave "next" behind, and the following `create_hard_link`
      // would fail.
      std::filesystem::create_hard_link(round % 2 ? pipe : sound, next);
      std::filesystem::rename(next, m_file);
    }
  });
  std::thread opener([&] {
    // The result is ignored, since either file may be there; what counts is that each call
    // returns.
    for (int round = 0; round < 2000; ++round) m_reader.OpenFile(m_file.c_str(), {});
    done = true;
  });
  // An expectation and not an assertion: leaving the test here would destroy two threads that are
  // not joined, which terminates the process.
  EXPECT_TRUE(support::WaitFor([&] { return done.load(); })) << "an open waits on the pipe";
  // A writer sets a reader that waits on the pipe free.
  while (!done) platform::UniqueFd(open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  opener.join();
  swapper.join();
}

TEST_F(WavFormatReaderTest, ReadsWhatSoxWrites) {
  const struct {
    const char *encoding, *bits;
    int channels, rate, tolerance;
  } cases[] = {{"signed", "16", 1, 8000, 0},
               {"signed", "16", 2, 48000, 0},
               {"signed", "16", 6, 16000, 0},
               {"float", "32", 2, 44100, 2}};
  // Sox scales floats by 32768 and the reader by 32767 with the fraction cut off, so float samples
  // may differ by up to 2; 16-bit ones must be equal. 0.02 seconds at 8000 Hz are 160 frames,
  // which also makes `ReadToEnd` cross from a full block of 100 to a partial one.
  for (const auto& [encoding, bits, channels, rate, tolerance] : cases) {
    support::Run({"sox", "-n", "-e", encoding, "-b", bits, "-c", std::to_string(channels), "-r",
                  std::to_string(rate), m_file, "synth", "0.02", "sine", "440", "sine", "700", "vol", "0.9"});
    ASSERT_EQ(Open(), 0) << channels << ' ' << encoding;
    EXPECT_EQ(m_reader.GetWavChunkFormat().channels, channels);
    EXPECT_EQ(m_reader.GetWavChunkFormat().sampleRate, static_cast<uint32_t>(rate));
    EXPECT_THAT(ReadToEnd(),
                testing::Pointwise(testing::FloatNear(static_cast<float>(tolerance)), ReadWithSox(m_file)));
  }
}

}  // namespace
}  // namespace HALVORAN_FORMAT
