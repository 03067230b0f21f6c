#pragma once

#include <optional>
#include <string>

#include "addons/halvoran-uss/src/AudioOutput.h"
#include "addons/halvoran-uss/src/UssSource.h"

namespace HALVORAN_USS {

/// One broadcast of a share key. It lasts until it is destroyed.
class UssSend {
 public:
  /// Once only. False for an invalid key, or without an output.
  bool Start(const std::string& key);

  /// After a successful start. An invalid key is ignored.
  void Update(const std::string& key);

 private:
  std::optional<UssSource> m_source;
  AudioOutput m_output;  ///< Last, so that it stops before its source goes.
};

}  // namespace HALVORAN_USS
