#pragma once

#include <napi.h>

#include <string_view>
#include <vector>

namespace nectra {

/// Something that happened, on its way to JavaScript. Declare one with `NECTRA_EVENT`.
class CallbackInterface {
 public:
  virtual ~CallbackInterface() = default;

  /// The name that JavaScript listens for. It is a literal, so it outlives the event.
  virtual std::string_view Name() const = 0;

  /// Appends the listener's arguments, one per field. JavaScript thread.
  virtual void ConvertToNapiParameters(Napi::Env env, std::vector<napi_value>& arguments) const = 0;

 private:
  friend class EventQueue;
  CallbackInterface* m_older = nullptr;
};

}  // namespace nectra
