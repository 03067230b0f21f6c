#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/include/Clock.h"
#include "platform/base/include/OwnFolder.h"

namespace ostrel {

/// A moment on both clocks, from which a jump of the wall clock can be told.
struct Moment {
  std::time_t wall = std::time(nullptr);
  int64_t tickMs = platform::MonotonicMs();
};

/// The series of daily client log files of one folder and prefix, made 0600 through the descriptor of the
/// folder that was checked. One thread at a time; other processes may write to the same series.
class DayFile {
 public:
  /// The day's file, open and locked against other writers until this goes.
  class Locked {
   public:
    Locked(Locked&& other) noexcept = default;
    ~Locked();

    /// Appends whole blocks, in one piece. What cannot be written is lost.
    void Append(std::string_view blocks);

   private:
    friend DayFile;
    Locked(DayFile& day, platform::UniqueFd file, std::string jumpNote);

    DayFile* m_day;
    platform::UniqueFd m_file;
    std::string m_jumpNote;
  };

  /// A file that has grown beyond `sizeLimit` gets one note and nothing more.
  DayFile(std::string pathPrefix, uint64_t sizeLimit);

  /// Opens the file of the day, making its folder again if it was removed, and locks it. Nothing when it
  /// cannot be opened, or only through a link, into a file of somebody else or in a folder that came back as
  /// somebody else's; nothing either when another writer holds its lock for longer than a moment, since that
  /// writer may be anybody who can open the file.
  std::optional<Locked> Lock(const Moment& now = {});

  /// `Lock`, then `Locked::Append`: what cannot be written is lost.
  void Append(std::string_view blocks, const Moment& now = {});

 private:
  struct Opening {
    std::string path;
    Moment moment;
  };

  /// Chooses the file for `now`, and answers a note if the wall clock has jumped since the last choice.
  std::string Advance(const Moment& now);

  std::string m_pathPrefix;
  platform::OwnFolder m_folder;
  platform::FolderTrust m_refusal = platform::FolderTrust::kOwn;  ///< why the folder was refused, when said
  uint64_t m_sizeLimit;
  std::optional<Opening> m_last;
  bool m_sizeNoted = false;
};

}  // namespace ostrel
