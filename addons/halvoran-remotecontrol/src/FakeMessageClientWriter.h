#pragma once

#include <cstdint>
#include <optional>

#include "addons/halvoran-remotecontrol/src/FakeMessage.h"
#include "addons/halvoran-remotecontrol/src/Interfaces.h"

namespace HALVORAN_REMOTECONTROL {

/// Writes a client's records to the capture file. They are buffered, and all there after `UnInit` or the
/// process's exit. JavaScript thread only.
class FakeMessageClientWriter final : public IMessageChannelClient, private FakeMessage {
 public:
  explicit FakeMessageClientWriter(std::string path) : FakeMessage(std::move(path)) {}

  /// Replaces whatever has the file's name, a link too. The file holds keystrokes, so only the user may read
  /// it.
  int Init() override;
  /// -1 also when a record could not be written out, as on a full disk.
  int UnInit() override;

  int HandleKeyEvent(const KeyEvent& event) override;
  int HandleMouseEvent(const MouseEvent& event) override;
  int HandleTouchEvent(const TouchEvent& /*event*/) override { return 0; }

 private:
  /// Writes a record whose delay runs from `previousMs`, and sets it.
  template <typename Event>
  int Append(std::optional<int64_t>& previousMs, const Event& event);

  // One clock for each type of record, started afresh by each capture: its first record of a type has 0.
  std::optional<int64_t> m_keyClock;
  std::optional<int64_t> m_mouseClock;
  bool m_failed = false;  ///< A record could not be written since `Init`.
};

}  // namespace HALVORAN_REMOTECONTROL
