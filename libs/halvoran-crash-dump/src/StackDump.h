#pragma once

#include <cstdint>
#include <string>

#include "libs/halvoran-common/src/SignalSafeText.h"

namespace HALVORAN_CRASH_DUMP {

using CrashText = HALVORAN_COMMON::SignalSafeText<65536>;

/// Loads the unwinder, which the first backtrace would otherwise do, allocating as it goes.
void PrepareStackDump();

/// Appends one entry for each of the calling thread's innermost frames, without using the heap.
/// One thread at a time.
void stackdump(CrashText& text);

/// The calling thread's stack as `stackdump` writes it, or `text` itself when it is given and not empty.
/// Not for a signal handler.
std::string stackdump(const char* text = nullptr);

/// What is known of the code at a return address.
struct FramePlace {
  const char* module;  ///< the file of the program or library that holds it
  const char* symbol;  ///< the nearest exported symbol before it, or null
  uintptr_t symbolAddress;
  uintptr_t loadBias;  ///< 0 for a program that is not position-independent
};

/// Appends the entry for frame `index` at `address`; `place` is null where nothing is known of it.
void AppendFrame(CrashText& text, int index, uintptr_t address, const FramePlace* place);

}  // namespace HALVORAN_CRASH_DUMP
