#pragma once

#include <cstdint>
#include <string>

#include "libs/log-store/src/metrics/MetricRecord.h"

namespace ostrel {

/// A fixed window of archives. Archive n is `pattern` with every "{}" replaced by n, and `base` is the
/// newest.
struct MetricRoller {
  static MetricRoller ForFolder(const std::string& folder);

  /// Moves each archive up by one, dropping the oldest, and makes `file` the newest, by renaming them in the
  /// folders that were checked; nothing is copied. Stops at the first failure. A name that another user holds
  /// is passed over, with one line on standard error the first time; when every name is held, the records of
  /// `file` are dropped, so that it never grows beyond the roll size.
  void Roll(const std::string& file) const;

  std::string pattern;
  uint32_t base = 0;
  uint32_t count = 0;
};

/// Creates the folder and its current metrics file, unless the file exists. False when the folder is not
/// the user's own (see `PrepareOwnFolder`), or the file is not a file of ours.
bool CreateMetricFile(const std::string& folder);

/// Appends the record's line to the folder's current file, and rolls the file when it has outgrown 10 MiB.
/// A folder removed since is made again. A record that cannot be written is dropped.
void AppendMetric(const std::string& folder, const MetricRoller& roller, const MetricRecord& record);

}  // namespace ostrel
