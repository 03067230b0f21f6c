/*
 * Measures what two ways of logging cost and how often a logger that was never created allocates.
 * The file logger is timed against a bare spdlog logger, and the log store against zlib
 * compressing the same lines; both figures are ratios from `bench::CostRatio`. The third figure
 * reads a counter that the replaced global `operator new` below raises. All three share one
 * temporary directory.
 */
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>
#include <zlib.h>

#include "bench/Measure.h"
#include "libs/halvoran-log/src/Logger.h"
#include "libs/log-store/src/Ostrel.h"
#include "libs/log-store/tests/BlockDecoder.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"

namespace {

constexpr int kLines = 2000;

// One counter for each thread keeps the allocations of other threads out of the figure and needs
// no atomic.
thread_local long g_allocations = 0;

double FileLoggerCost(const support::TempDir& dir) {
  constexpr HALVORAN_LOG::Logger kLog{"HALVORAN_VIREO"};
  kLog.Create(HALVORAN_LOG::kFile, dir.Path());
  spdlog::logger bare("HALVORAN_VIREO",
                      std::make_shared<spdlog::sinks::daily_file_sink_mt>(dir / "bare.log", 0, 0));
  bare.set_pattern("%T.%e - %t - %L - [%n]: %v");
  // Info lines reach this level, so the baseline too pays for a flush after every line.
  bare.flush_on(spdlog::level::info);

  return bench::CostRatio(
      [&] {
        for (int line = 0; line < kLines; ++line) {
          kLog.Info("subscribe - stream: {}, index: {}", "user-1", line);
        }
      },
      [&] {
        for (int line = 0; line < kLines; ++line) {
          bare.info("subscribe - stream: {}, index: {}", "user-1", line);
        }
      });
}

/// Compresses lines as the store does, starting a new stream where it would start a new block.
class BareDeflate {
 public:
  // Negative window bits ask zlib for raw deflate with a 32 KB window and no header or checksum.
  BareDeflate() { deflateInit2(&m_stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY); }
  ~BareDeflate() { deflateEnd(&m_stream); }

  void Add(std::string& line) {
    // The reset also sets `total_out` to zero, so the next line overwrites the block from its
    // start. The test comes before the line is added, so a block can pass 51200 bytes by the
    // output of one line, for which more than 102400 bytes of the buffer are still left.
    if (m_stream.total_out >= 51200) deflateReset(&m_stream);
    m_stream.next_in = reinterpret_cast<Bytef*>(line.data());
    m_stream.avail_in = line.size();
    // `total_out` doubles as the write position: after 1200 bytes of output the next line goes to
    // `m_block[1200]`.
    m_stream.next_out = &m_block[m_stream.total_out];
    m_stream.avail_out = m_block.size() - m_stream.total_out;
    // A sync flush brings out all of this line's output but keeps the history, so later lines
    // still compress against earlier ones.
    deflate(&m_stream, Z_SYNC_FLUSH);
  }

 private:
  // Must be zeroed before `deflateInit2`, which takes null allocator fields as a request for its
  // default ones.
  z_stream m_stream{};
  std::vector<Bytef> m_block = std::vector<Bytef>(153600);
};

double ClientLogCost(const support::TempDir& dir) {
  constexpr int64_t kStartMs = 1710914587000;
  const ClientLogConfig config{.process_name = "halvoran-PCSDK", .log_path = dir.Path().c_str()};
  init_client_log(&config);
  std::vector<std::string> messages;
  messages.reserve(kLines);
  for (int line = 0; line < kLines; ++line) {
    // Formatted ahead, so that this is not timed. The user number jumps about (0, 919, 838, ...)
    // and takes all 1000 values before it repeats, so neighbouring lines differ in more than their
    // index.
    messages.push_back(fmt::format("subscribe - stream: user-{}, index: {}", line * 7919 % 1000, line));
  }
  const auto logAll = [&] {
    for (int64_t line = 0; line < kLines; ++line) {
      client_log_v2("PCSDK", messages[line].c_str(), nullptr, "", 3, kStartMs + line * 7, "HALVORAN_VIREO",
                    "halvoran-PCSDK", kClientLogAbsent, nullptr, "0x7f3a5c0d6780", 0);
    }
  };

  // The baseline compresses the very lines that the store makes of these calls.
  std::vector<std::string> lines;
  logAll();
  client_log_flush();
  // Goes on only once all 2000 lines can be decoded from the files; without them there is no
  // baseline, so the bench aborts.
  if (!support::WaitFor([&] { return (lines = ostrel::DecodeRecords(dir.Path())).size() == kLines; })) {
    std::abort();
  }
  // Added before the timing starts, so that the baseline compresses the line ends without paying
  // for the appends.
  for (std::string& line : lines) line += '\n';

  BareDeflate bare;
  return bench::CostRatio(logAll, [&] {
    for (std::string& line : lines) bare.Add(line);
  });
}

double UnknownLoggerAllocations() {
  constexpr HALVORAN_LOG::Logger kUnknown{"a logger that nobody has created"};
  const std::string text(1000, 'x');
  // Read after `text` has been built, so that its own allocation is not counted.
  const long before = g_allocations;
  for (int line = 0; line < kLines; ++line) {
    const auto scope = kUnknown.Scope();
    kUnknown.Info("a line that is too long for any small-string buffer: {} {}", text, line);
  }
  // An average for each line: 2000 allocations would give 1, none gives 0.
  return static_cast<double>(g_allocations - before) / kLines;
}

}  // namespace

// The default `operator new[]` calls this one, so arrays are counted as well.
[[gnu::noinline]] void* operator new(size_t size) {
  ++g_allocations;
  return std::malloc(size);
}
// Memory comes from `malloc` above, so both the plain and the sized form have to hand it to
// `free`.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t /*size*/) noexcept { std::free(memory); }

int main() {
  const support::TempDir dir;
  bench::Report("file", FileLoggerCost(dir));
  bench::Report("store", ClientLogCost(dir));
  bench::Report("allocations", UnknownLoggerAllocations());
}
