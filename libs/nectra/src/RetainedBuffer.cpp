#include "libs/nectra/src/RetainedBuffer.h"

#include "libs/nectra/src/CallbackDataManager.h"
#include "libs/nectra/src/Convertors.h"

namespace nectra {

RetainedBuffer::RetainedBuffer(const NectraNodeBuffer<char>& buffer)
    : m_reference(Napi::Persistent(Napi::Value(CallbackDataManager::GetInstance()->Env(), buffer.value))) {}

std::span<std::byte> RetainedBuffer::Bytes() const {
  if (m_reference.IsEmpty()) return {};
  const Napi::HandleScope scope(m_reference.Env());
  NectraNodeBuffer<char> view;
  NativeValueConvertors::Convert(m_reference.Env(), m_reference.Value(), view);
  return std::as_writable_bytes(std::span(view.data, view.length));
}

}  // namespace nectra
