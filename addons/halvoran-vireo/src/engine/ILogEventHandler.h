#pragma once

namespace HALVORAN_VIREO {

/// Takes the kit's own log lines, on the kit's threads.
class ILogEventHandler {
 public:
  virtual ~ILogEventHandler() = default;

  virtual bool onLog(const char* tag, const char* content) = 0;
};

}  // namespace HALVORAN_VIREO
