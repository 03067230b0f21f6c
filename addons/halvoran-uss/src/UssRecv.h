#pragma once

#include <cstdint>

#include "addons/halvoran-uss/src/AudioInput.h"
#include "addons/halvoran-uss/src/RecvListener.h"
#include "addons/halvoran-uss/src/ShareKeyEncoder.h"
#include "addons/halvoran-uss/src/UssSinkConcurrent.h"

namespace HALVORAN_USS {

/// One spell of listening for a share key. It records until it is destroyed.
class UssRecv {
 public:
  /// Once only. False without an input.
  bool Start(int32_t timeoutMs, RecvListener& listener);

  /// True while there is nothing to report. Otherwise it tells the listener, and must not be called again.
  bool Tick();

 private:
  int64_t m_deadlineMs = 0;
  RecvListener* m_listener = nullptr;
  UssSinkConcurrent m_sink{ShareKeyEncoder::kMessageLength};
  AudioInput m_input;  ///< Last, so that it stops before its sink goes.
};

}  // namespace HALVORAN_USS
