#pragma once

#include "libs/halvoran-common/src/SignalSafeText.h"

namespace HALVORAN_CRASH_DUMP {

using CrashText = HALVORAN_COMMON::SignalSafeText<65536>;

/// Loads the unwinder, which the first backtrace would otherwise do, allocating as it goes.
void PrepareStackDump();

/// Appends one entry for each of the calling thread's innermost frames, without using the heap.
/// One thread at a time.
void stackdump(CrashText& text);

}  // namespace HALVORAN_CRASH_DUMP
