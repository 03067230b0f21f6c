#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

inline double Seconds(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The time of `ours` over the time of `baseline`: the median of rounds that run both, so that whatever else
/// the machine does falls on the two alike.
inline double CostRatio(auto&& ours, auto&& baseline, int rounds = 31) {
  std::vector<double> ratios;
  ratios.reserve(rounds);
  for (int round = 0; round < rounds; ++round) {
    const double ourTime = Seconds(ours);
    ratios.push_back(ourTime / Seconds(baseline));
  }
  std::ranges::sort(ratios);
  return ratios[ratios.size() / 2];
}

/// Hands one figure to the bench's JavaScript half (see `runFigures` in figures.js).
inline void Report(const char* key, double value) { std::printf("figure %s %g\n", key, value); }

}  // namespace bench
