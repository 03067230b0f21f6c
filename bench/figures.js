'use strict';

const { execFileSync } = require('node:child_process');
const { binPath } = require('../tests/support/paths');

/** Runs a bench program and answers the figures that it reported, by key. */
function runFigures(program, args = [], env = {}) {
  const output = execFileSync(binPath(program), args, { encoding: 'utf8', env: { ...process.env, ...env } });
  const figures = [...output.matchAll(/^figure (\S+) (\S+)$/gm)];
  return Object.fromEntries(figures.map(([, key, value]) => [key, Number(value)]));
}

/** The value below which `share` of the `values` lie. */
function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
}

module.exports = { runFigures, percentile };
