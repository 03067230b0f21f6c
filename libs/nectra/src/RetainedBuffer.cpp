/*
 * Holds a persistent reference to a Buffer instead of its address, and converts that reference
 * into a view anew on each read, so the bytes seen are those the Buffer has at that moment.
 */
#include "libs/nectra/src/RetainedBuffer.h"

#include "libs/nectra/src/CallbackDataManager.h"
#include "libs/nectra/src/Convertors.h"
#include "platform/main-queue/include/MainQueue.h"

namespace nectra {

RetainedBuffer::RetainedBuffer(const CallScopedBuffer<char>& buffer) {
  platform::main_queue::RequireMainThread();
  m_reference = Napi::Persistent(Napi::Value(CallbackDataManager::GetInstance()->Env(), buffer.value));
}

// The reference is let go of here, which only the JavaScript thread may do.
RetainedBuffer::~RetainedBuffer() {
  // A default or moved-from object holds no reference, so it may go on another thread.
  if (!m_reference.IsEmpty()) platform::main_queue::RequireMainThread();
}

std::span<std::byte> RetainedBuffer::Bytes() const {
  platform::main_queue::RequireMainThread();
  if (m_reference.IsEmpty()) return {};
  const Napi::HandleScope scope(m_reference.Env());
  CallScopedBuffer<char> view;
  NativeValueConvertors::Convert(m_reference.Env(), m_reference.Value(), view);
  return std::as_writable_bytes(std::span(view.data, view.length));
}

}  // namespace nectra
