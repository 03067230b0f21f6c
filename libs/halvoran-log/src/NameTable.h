#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <utility>

namespace HALVORAN_LOG {

/// A deliverable's handful of loggers, by name. Entries are only ever added, by one thread at a time, so
/// reading needs no lock: it costs a log line next to nothing and is safe in a signal handler.
template <typename T>
class NameTable {
 public:
  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  ~NameTable() {
    for (const Entry* entry = m_newest; entry != nullptr;) delete std::exchange(entry, entry->older);
  }

  /// A name that is already there keeps its value.
  void Add(std::string_view name, T value) {
    if (Find(name) == nullptr) m_newest = new Entry{std::string(name), std::move(value), m_newest};
  }

  const T* Find(std::string_view name) const {
    for (const Entry* entry = m_newest; entry != nullptr; entry = entry->older) {
      if (entry->name == name) return &entry->value;
    }
    return nullptr;
  }

  void ForEach(auto&& visit) const {
    for (const Entry* entry = m_newest; entry != nullptr; entry = entry->older) visit(entry->value);
  }

 private:
  struct Entry {
    std::string name;
    T value;
    const Entry* older;
  };

  std::atomic<const Entry*> m_newest = nullptr;
};

}  // namespace HALVORAN_LOG
