#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace platform {

template <typename T>
struct ListDiff {
  std::vector<T> added;
  std::vector<T> removed;
};

/// What came and what went between two short lists, each in its list's order. Items with equal keys are the
/// same.
template <typename T, typename Key = std::identity>
ListDiff<T> DiffLists(const std::vector<T>& previous, const std::vector<T>& current, Key key = {}) {
  const auto onlyIn = [&key](const std::vector<T>& list, const std::vector<T>& other) {
    std::vector<T> items;
    for (const T& item : list) {
      if (std::ranges::find(other, std::invoke(key, item), key) == other.end()) items.push_back(item);
    }
    return items;
  };
  return {.added = onlyIn(current, previous), .removed = onlyIn(previous, current)};
}

}  // namespace platform
