#pragma once

#include <fmt/ranges.h>

#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "libs/halvoran-common/src/Singleton.h"
#include "platform/engine-kit/include/VireoEngineKit.h"

namespace fake_kit {

using namespace platform::engine_kit;

/// An engine kit that does nothing but note what it is told. A test plays its callbacks.
struct FakeKit {
  /// Notes "name(arguments)" and answers `result`.
  template <typename... Args>
  int Note(std::string_view name, const Args&... arguments) {
    const std::scoped_lock lock(mutex);
    messages.push_back(fmt::format("{}({})", name, fmt::join(std::tie(arguments...), ", ")));
    return result;
  }

  std::mutex mutex;  ///< Guards the next two.
  std::vector<std::string> messages;
  int result = 0;

  VireoEngineDelegate* delegate = nullptr;
  VireoVideoFrameObserver* videoObserver = nullptr;
};

inline FakeKit& Kit() { return *HALVORAN_COMMON::Singleton<FakeKit>::GetInstance(); }

}  // namespace fake_kit
