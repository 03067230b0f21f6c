#include "libs/halvoran-crash-dump/src/StackDump.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <memory>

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

}  // namespace

void AppendFrame(CrashText& text, int index, uintptr_t address, const FramePlace* place) {
  static SymbolName demangled;
  if (place == nullptr) {
    text << "\tstack dump [" << index << "]  [" << Hex{address} << "]\n";
    return;
  }
  if (place->symbol == nullptr && place->loadBias == 0) {
    // A program that is not position-independent runs at the addresses that its file gives, so the address
    // itself is what addr2line asks for, and the system's own line shows no offset.
    text << "\tstack dump [" << index << "]  " << place->module << "() [" << Hex{address} << "]\n";
    return;
  }

  if (place->symbol != nullptr && Demangle(place->symbol, demangled)) {
    text << "\n\tstack dump [" << index << "]  " << place->module << " : " << demangled.View();
  } else {
    text << "\tstack dump [" << index << "]  " << place->module
         << (place->symbol != nullptr ? place->symbol : "");
  }
  // Without a symbol, the offset counts from where the library was loaded, which is what addr2line asks for.
  const uintptr_t base = place->symbol != nullptr ? place->symbolAddress : place->loadBias;
  text << "+" << Hex{address - base} << " [" << Hex{address} << "]\n";
}

void PrepareStackDump() {
  void* frame = nullptr;
  backtrace(&frame, 1);
}

void stackdump(CrashText& text) {
  std::array<void*, kMaxFrames> frames{};
  const int count = backtrace(frames.data(), kMaxFrames);
  for (int index = 1; index < count; ++index) {
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(frames[index], &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0) {
      AppendFrame(text, index, reinterpret_cast<uintptr_t>(frames[index]), nullptr);
      continue;
    }
    const FramePlace place{.module = info.dli_fname,
                           .symbol = info.dli_sname,
                           .symbolAddress = reinterpret_cast<uintptr_t>(info.dli_saddr),
                           .loadBias = module != nullptr ? module->l_addr : 1};
    AppendFrame(text, index, reinterpret_cast<uintptr_t>(frames[index]), &place);
  }
}

std::string stackdump(const char* text) {
  if (text != nullptr && *text != '\0') return text;
  const auto stack = std::make_unique<CrashText>();
  stackdump(*stack);
  return std::string(stack->View());
}

}  // namespace HALVORAN_CRASH_DUMP
