#pragma once

#include <optional>

#include "addons/halvoran-remotecontrol/src/CoordinateConverter.h"
#include "addons/halvoran-remotecontrol/src/Interfaces.h"
#include "platform/desktop/include/InputSource.h"

namespace HALVORAN_REMOTECONTROL {

/// Turns records into local input. Keys and buttons stay held from one record to the next, so whether a mouse
/// record is a move, a press, a drag or a release follows from those before it.
class InputInjector final : public IInputInjector {
 public:
  explicit InputInjector(CoordinateConverterHost converter) : m_converter(converter) {}

  void Init() override { m_source.emplace(); }
  void UnInit() override;

  void InjectKeyEvent(const KeyEvent& event) override;
  void InjectMouseEvent(const MouseEvent& event) override;
  void InjectTouchEvent(const TouchEvent& /*event*/) override {}

 private:
  const CoordinateConverterHost m_converter;
  platform::desktop::MouseButtons m_buttons;
  std::optional<platform::desktop::InputSource> m_source;
};

}  // namespace HALVORAN_REMOTECONTROL
