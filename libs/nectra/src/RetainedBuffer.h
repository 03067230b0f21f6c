#pragma once

#include <napi.h>

#include <cstddef>
#include <span>

#include "libs/nectra/src/Record.h"

namespace nectra {

/// Keeps a JavaScript Buffer alive beyond the call that received it. JavaScript thread only.
class RetainedBuffer {
 public:
  RetainedBuffer() = default;
  explicit RetainedBuffer(const CallScopedBuffer<char>& buffer);
  ~RetainedBuffer();
  RetainedBuffer(RetainedBuffer&&) noexcept = default;
  RetainedBuffer& operator=(RetainedBuffer&&) noexcept = default;

  /// The Buffer's bytes, valid until JavaScript runs again. Empty once JavaScript has transferred them away.
  std::span<std::byte> Bytes() const;

 private:
  Napi::Reference<Napi::Value> m_reference;
};

}  // namespace nectra
