#pragma once

#include <vector>

#include "libs/halvoran-screencapture/src/Types.h"

namespace HALVORAN_SCREENCAPTURE {

/// The parts of a picture that may differ from an earlier one, as a few rectangles that may overlap. Beyond a
/// handful they become the one rectangle around them all, so that the cost of keeping them stays small.
class FrameChanges {
 public:
  static FrameChanges Whole() {
    FrameChanges changes;
    changes.m_isWhole = true;
    return changes;
  }

  FrameChanges() = default;
  explicit FrameChanges(const std::vector<Rect>& parts) {
    for (const Rect& part : parts) Add(part);
  }

  bool IsEmpty() const { return !m_isWhole && m_parts.empty(); }

  void Add(const Rect& part);
  void Add(const FrameChanges& other);

  /// The parts that lie in a picture of this size, which are all of it for a whole change.
  std::vector<Rect> Within(Size size) const;

  /// The parts of a picture of `from` pixels once it is scaled to `to`, grown by `margin` pixels there for
  /// a filter that reaches into the neighbours.
  FrameChanges Scaled(Size from, Size to, int margin) const;

 private:
  static constexpr size_t kMaxParts = 32;

  bool m_isWhole = false;
  std::vector<Rect> m_parts;
};

}  // namespace HALVORAN_SCREENCAPTURE
