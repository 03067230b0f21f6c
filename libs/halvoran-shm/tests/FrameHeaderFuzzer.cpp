#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <vector>

#include "libs/halvoran-shm/src/SharedFrame.h"

/// The input is a region that another process wrote, with the announced buffer size and the output's length.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace HALVORAN_SHM::frameHelpers;

  FuzzedDataProvider input(data, size);
  const size_t bufferSize = input.ConsumeIntegralInRange(0, 2047);
  std::vector<uint8_t> out(input.ConsumeIntegralInRange(0, 2047));
  const std::vector region = input.ConsumeRemainingBytes<uint8_t>();

  const auto [status, header] = ReadFrame(region, bufferSize, out);
  // JavaScript goes by the description, so the picture it describes has to lie within the output.
  if (status == ReadStatus::kCopied && uint64_t{header.format.width} * header.format.height > out.size()) {
    std::abort();
  }
  return 0;
}
