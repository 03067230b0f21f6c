#pragma once

#include <optional>
#include <set>

#include "platform/desktop/include/Keyboard.h"
#include "platform/desktop/include/Types.h"

namespace platform::desktop {

struct MouseButtons {
  bool left = false;
  bool middle = false;
  bool right = false;
};

/// Makes input that applications cannot tell from the user's. Each call returns when the window server has
/// taken it. Whatever is still held when the source goes is released. Any thread, one at a time.
class InputSource {
 public:
  InputSource() = default;
  ~InputSource();
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  /// A held key repeats only when it is pressed again. Modifiers act while they are held, and so does Caps
  /// Lock, which does not toggle. A key arrives with the modifiers of this source alone: those that the user
  /// holds are let go around it and pressed again, apart from Caps Lock and Num Lock.
  void PostKey(KeyCode key, bool isDown);

  /// Moves the pointer, then presses and releases what differs from `buttons`. False when it could not.
  bool PostMouse(Point location, MouseButtons buttons);

  /// Positive distances go up and to the left.
  void PostScroll(int64_t verticalPixels, int64_t horizontalPixels);

 private:
  /// Turns distances into notches, which are all that X11 knows of a wheel.
  class Wheel {
   public:
    /// The first pixel in a direction gives a notch at once; the following ones pay it off.
    int64_t Turn(int64_t pixels);

   private:
    int64_t m_direction = 0;
    int64_t m_pixelsAhead = 0;
  };

  void HoldCapsLock(bool isDown);

  std::set<KeyCode> m_keys;
  std::set<KeyCode> m_heldByUserToo;     ///< Of `m_keys`, those that the user held when they were pressed.
  std::optional<bool> m_capsLockBefore;  ///< While the key is held.
  MouseButtons m_buttons;
  Wheel m_vertical;
  Wheel m_horizontal;
};

}  // namespace platform::desktop
