// Whether a measure stays flat over a soak. The first quarter of the samples is the warm-up, in which caches fill
// and the allocator finds its size; of the rest, the median of the last third is held against that of the first.
'use strict';

const { percentile } = require('../figures');

const WARM_UP = 0.25;

/** `{ early, late, growth, growing }` of the values, in their order of sampling. */
function trendOf(values, tolerance) {
  const settled = values.slice(Math.floor(values.length * WARM_UP));
  const third = Math.max(1, Math.floor(settled.length / 3));
  const early = percentile(settled.slice(0, third), 0.5);
  const late = percentile(settled.slice(-third), 0.5);
  return { early, late, growth: late - early, growing: late - early > tolerance };
}

module.exports = { trendOf };
