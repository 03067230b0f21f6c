#pragma once

namespace nectra {

/// The life of something that events tell of, such as a share. An event bound to it is not delivered once it
/// has ended, so that JavaScript hears nothing of it after its end. JavaScript thread, but for the reference
/// count.
class Lifetime {
 public:
  void End() { m_ended = true; }
  bool HasEnded() const { return m_ended; }

 private:
  bool m_ended = false;
};

}  // namespace nectra
