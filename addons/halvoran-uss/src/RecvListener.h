#pragma once

#include <string>

namespace HALVORAN_USS {

/// Hears how a receive ended, on the JavaScript thread.
class RecvListener {
 public:
  enum class Code : int { kReceived = 0, kTimedOut = -2, kUndecodable = -3 };

  /// `shareKey` is empty unless a key was received.
  virtual void OnRecvData(Code code, const std::string& shareKey) = 0;

 protected:
  ~RecvListener() = default;
};

}  // namespace HALVORAN_USS
