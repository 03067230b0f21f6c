'use strict';

const { setTimeout: sleep } = require('node:timers/promises');

/** How long a test waits before it gives up. Only a failing test ever waits this long. */
const PATIENCE_MS = 30_000;

/** Polls `probe`, which may be async, until it answers something truthy, and answers that. */
async function waitFor(probe, what = probe.toString()) {
  const deadline = performance.now() + PATIENCE_MS;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (performance.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await sleep(5);
  }
}

module.exports = { PATIENCE_MS, waitFor };
