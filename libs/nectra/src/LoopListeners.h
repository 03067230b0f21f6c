#pragma once

#include <deque>
#include <functional>

namespace nectra {

/// Native work that runs on the JavaScript thread at the end of every scheduler tick, after the tick's
/// events, in the order it was added. JavaScript thread only; a test without Node runs them itself.
class LoopListeners {
 public:
  static LoopListeners* GetInstance();

  /// Runs `listener` at the end of every tick from now on. Answers its id, counting from 1. There is no way
  /// to remove one.
  int Add(std::function<void()> listener);

  /// Runs every listener, in the order they were added. One that a running listener adds runs next time.
  void RunAll();

 private:
  std::deque<std::function<void()>> m_listeners;  ///< A deque, since a running listener may add another.
};

}  // namespace nectra
