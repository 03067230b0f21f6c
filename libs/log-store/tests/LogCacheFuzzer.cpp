#include <cstdlib>
#include <vector>

#include "libs/log-store/src/Json.h"
#include "libs/log-store/src/client-log/Block.h"

/// Takes the input as the contents of a cache file, and as a text handed to the store.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> cache(data, data + size);
  if (const std::string_view text(cache.data(), size); ostrel::IsValidUtf8(text)) {
    ostrel::JsonObject json;
    json.Add("message", text);
    if (std::move(json).Finish().find('\n') != std::string::npos) std::abort();
  }
  if (ostrel::TakeBlock(cache).size() > size + 1) std::abort();
  return 0;
}
