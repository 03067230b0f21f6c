#include "libs/halvoran-crash-dump/src/StackDump.h"

#include <dlfcn.h>
#include <execinfo.h>

#define HAVE_DECL_BASENAME 1  // or libiberty declares it again, differently from the C library
#include <libiberty/demangle.h>

namespace HALVORAN_CRASH_DUMP {
namespace {

using HALVORAN_COMMON::Hex;
using SymbolName = HALVORAN_COMMON::SignalSafeText<1024>;

constexpr int kMaxFrames = 50;

bool Demangle(const char* mangled, SymbolName& name) {
  const auto append = [](const char* piece, size_t size, void* target) {
    *static_cast<SymbolName*>(target) << std::string_view(piece, size);
  };
  name.Clear();
  return cplus_demangle_v3_callback(mangled, DMGL_PARAMS | DMGL_ANSI, append, &name) != 0;
}

void AppendFrame(CrashText& text, int index, const void* frame) {
  static SymbolName demangled;
  const auto address = reinterpret_cast<uintptr_t>(frame);
  Dl_info place{};
  if (dladdr(frame, &place) == 0) {
    text << "\tstack dump [" << index << "]  [" << Hex{address} << "]\n";
    return;
  }

  if (place.dli_sname != nullptr && Demangle(place.dli_sname, demangled)) {
    text << "\n\tstack dump [" << index << "]  " << place.dli_fname << " : " << demangled.View();
  } else {
    text << "\tstack dump [" << index << "]  " << place.dli_fname
         << (place.dli_sname != nullptr ? place.dli_sname : "");
  }
  // Without a symbol, the offset counts from the module's start, which is what addr2line asks for.
  const auto base =
      reinterpret_cast<uintptr_t>(place.dli_sname != nullptr ? place.dli_saddr : place.dli_fbase);
  text << "+" << Hex{address - base} << " [" << Hex{address} << "]\n";
}

}  // namespace

void PrepareStackDump() {
  void* frame = nullptr;
  backtrace(&frame, 1);
}

void stackdump(CrashText& text) {
  std::array<void*, kMaxFrames> frames{};
  const int count = backtrace(frames.data(), kMaxFrames);
  for (int index = 1; index < count; ++index) AppendFrame(text, index, frames[index]);
}

}  // namespace HALVORAN_CRASH_DUMP
