#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "libs/log-store/src/client-log/Block.h"
#include "libs/log-store/src/client-log/BlockCache.h"
#include "libs/log-store/src/client-log/DayFile.h"

namespace ostrel {

/// Compresses lines into a block on their callers' threads. Its own thread moves the block to the day's file
/// when it is a third full, when asked to, and every 15 minutes. Any thread may call any operation.
class Appender {
 public:
  enum class OpenResult { kOpen, kUnusableFolder, kNoWriter };

  ~Appender() { Close(); }

  /// Creates the folder of `folder`/`prefix`, writes out what a crashed run left in the cache (or leaves it
  /// there while another writer holds the day's file), and starts the writer. Only a folder of our own is
  /// used (see `PrepareOwnFolder`). Unless it answers `kOpen`, nothing is open and it may be called again;
  /// once it has, call it no more.
  OpenResult appender_open(const std::string& folder, const std::string& prefix, uint64_t fileSizeLimit);

  /// Appends one line to the current block; dropped unless the appender is open.
  void appender_write(std::string text);

  /// Wakes the writer and returns at once.
  void Flush();

  /// Returns when everything is in the file.
  void Close();

 private:
  /// `unrecovered` is the cache while it holds a crashed run's block, which goes to the file first.
  void RunWriter(DayFile file, std::span<char> unrecovered);

  std::mutex m_lifeMutex;  ///< Serialises opening and closing; guards the next two. Taken before `m_mutex`.
  std::optional<BlockCache> m_cache;
  std::thread m_writer;

  std::mutex m_mutex;  ///< Guards the rest. Never held while the file is written.
  std::condition_variable m_wakeUp;
  std::optional<BlockWriter> m_block;
  bool m_open = false;
  bool m_flushWanted = false;
};

}  // namespace ostrel
