#pragma once

#include <string>

#include "libs/halvoran-common/src/SignalSafeText.h"

/// Leaves a crash log with a backtrace when a fatal signal arrives, then hands the signal on to the handler
/// that was there before. Each deliverable has its own settings. Installing again only replaces them.
namespace HALVORAN_CRASH_DUMP {

/// Runs in signal context, so it may neither allocate nor lock.
using CrashCallback = void (*)();

/// Installs the handlers and prunes `directory` to its twenty newest crash logs. An empty one does nothing.
/// True when crash logs will be left in `directory`. In a folder that another user could tamper with, none
/// are: that is said on standard error, and a crash's text goes there instead, as for a missing folder.
bool InstallCrashHandler(const std::string& directory, bool dumpCrash);

/// Installs the handlers only, and answers as `InstallCrashHandler`. `callback` may be null; it runs first,
/// on every signal, SIGINT included.
bool installCrashHandler(const std::string& directory, bool dumpCrash, CrashCallback callback);

/// Removes all but the twenty newest crash logs.
void DeleteCrashFile(const std::string& directory);

/// A signal's name as a crash log gives it: "SIGSEGV" for one that the handlers take, "UNKNOWN SIGNAL(7)"
/// for any other. Signal-safe.
HALVORAN_COMMON::SignalSafeText<32> exitReasonName(int signal);

}  // namespace HALVORAN_CRASH_DUMP
