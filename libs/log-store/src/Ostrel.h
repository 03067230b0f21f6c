#pragma once

// The interface of libostrel, the log and metrics store. Any thread may call any function, and none throws.
// Texts are NUL-terminated UTF-8, borrowed for the call. One that is not valid UTF-8 is replaced by a fixed
// text.

#include <cstddef>
#include <cstdint>

#include "platform/base/include/Export.h"

extern "C" {

struct ClientLogConfig {
  const char* process_name;  ///< Starts the files' names, and is the "process_name" of the records.
  const char* log_path;      ///< The files' folder.
  int32_t reserved;
};

/// Leaves `line` or `pid` out of a record, as a null pointer does with a text.
inline constexpr uint32_t kClientLogAbsent = 0xFFFFFFFF;

/// The first call of a process that opens the log does so; later ones only change the records' process name.
/// The files go to `log_path`, or to the folder that a `process_name` such as "sub/x" names in it, which is
/// created if missing and must be the user's own (writable, and open to no other user unless sticky).
/// Answers 0; -1 for a null `config`; -3 when that folder cannot be used; -4 when the log cannot be started.
/// After -3 or -4 nothing is open, and a later call may open it.
HALVORAN_EXPORT int32_t init_client_log(const ClientLogConfig* config);

/// Appends one record. `level` runs from 1 (trace) to 6 (fatal). A `time_ms` of 0 or less means now.
HALVORAN_EXPORT void client_log_v2(const char* log_id, const char* message, const char* extra,
                                   const char* tag, uint32_t level, int64_t time_ms, const char* module_path,
                                   const char* file, uint32_t line, const char* target, const char* thread,
                                   uint32_t pid);

/// The same record without a log id.
HALVORAN_EXPORT void client_log(int64_t time_ms, const char* module_path, const char* tag,
                                const char* message, const char* file, uint32_t line, const char* target,
                                uint32_t level, const char* thread, uint32_t pid, const char* extra);

/// Asks for the buffered records to be written, and returns at once.
HALVORAN_EXPORT void client_log_flush();

/// Writes the buffered records and closes the log for the rest of the process. Also runs at exit.
HALVORAN_EXPORT void client_log_close();

/// Names the folder of the metrics files, creates the current file, and starts the worker that writes it.
/// The folder must be the user's own, as for `init_client_log`. Answers 0; -1 for a null `dir`; -2 while
/// another call is running; -4 when the folder cannot be used or the file cannot be created, and the folder
/// before stays in use.
HALVORAN_EXPORT int32_t init_metric_path(const char* dir);

/// Queues one metric. Answers 0; -5 for a null `tracing_id` or before `init_metric_path` has succeeded;
/// -6 for null `params`, or when the record cannot be queued; -7 while the worker is restarting.
HALVORAN_EXPORT int32_t write_metric_v2(int64_t time, const char* tracing_id, const int32_t* domains,
                                        size_t domain_count, int32_t metric_type, int32_t code,
                                        const char* params, int32_t emit_type, int64_t value);

/// The same with an `emit_type` and a `value` of 1.
HALVORAN_EXPORT int32_t write_metric(int64_t time, const char* tracing_id, const int32_t* domains,
                                     size_t domain_count, int32_t metric_type, int32_t code,
                                     const char* params);

/// 1 the first time that the process asks about `subject`, and 0 after that or for a null `subject`. The
/// store and the log library ask before they say that a folder cannot be used ("log folder /x"), so that it
/// is said once however many loggers and libraries of the process find it.
HALVORAN_EXPORT int32_t first_mention(const char* subject);

}  // extern "C"
