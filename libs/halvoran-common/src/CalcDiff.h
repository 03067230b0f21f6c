#pragma once

#include <algorithm>
#include <vector>

namespace HALVORAN_COMMON {

/// The elements of `a` to which no element of `b` is `equal`, in `a`'s order. Lists are short: each element
/// of `a` is held against every element of `b`.
template <typename T, typename Equal>
std::vector<T> CalcDiff(const std::vector<T>& a, const std::vector<T>& b, Equal equal) {
  std::vector<T> diff;
  for (const T& item : a) {
    if (std::ranges::none_of(b, [&](const T& other) { return equal(item, other); })) diff.push_back(item);
  }
  return diff;
}

}  // namespace HALVORAN_COMMON
