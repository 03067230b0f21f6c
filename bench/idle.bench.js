// What the addons cost a client that is doing nothing: the time to load each, and the processor time of all.
'use strict';

const { setTimeout: sleep } = require('node:timers/promises');
const { startAllAddons } = require('../tests/support/all-addons');
const { privateCrashQueue } = require('../tests/support/crash-queue');
const { startDesktop } = require('../tests/support/desktop');
const { startHost } = require('../tests/support/host');
const { addonPath } = require('../tests/support/paths');
const { startSoundServer } = require('../tests/support/sound');
const { addonNames } = require('../tests/support/typings');
const { percentile } = require('./figures');

const LOADS = 3;
const SETTLING_MS = 15_000; // Node collects the garbage of its start some 8 s in
const IDLE_MS = 10_000;

function timeRequire(_, file) {
  const start = performance.now();
  require(file);
  return performance.now() - start;
}

/** The median over fresh processes, where no other addon has brought the libraries in. */
async function requireMs(context, env, name) {
  const times = [];
  while (times.length < LOADS) {
    const host = startHost(context, { env });
    times.push(await host.run(timeRequire, addonPath(name)));
    await host.exit();
  }
  return percentile(times, 0.5);
}

async function percentOfCore(host) {
  const sample = () => host.run(() => ({ ...process.cpuUsage(), ms: performance.now() }));
  await sleep(SETTLING_MS);
  const before = await sample();
  await sleep(IDLE_MS);
  const after = await sample();
  const busyMs = (after.user + after.system - before.user - before.system) / 1000;
  return (100 * busyMs) / (after.ms - before.ms);
}

module.exports = async (context) => {
  const env = { ...(await startDesktop(context)).env, ...(await startSoundServer(context)).env };
  const loads = [];
  for (const name of addonNames) loads.push({ name, ms: await requireMs(context, env, name) });
  const [slowest] = loads.sort((a, b) => b.ms - a.ms);

  const loaded = startHost(context, { env });
  for (const name of addonNames) await loaded.load(name);
  const initialised = startHost(context, { env: { ...env, ...privateCrashQueue(context).env } });
  await startAllAddons(initialised);
  const [whenLoaded, whenInitialised] = await Promise.all([loaded, initialised].map(percentOfCore));

  return [
    { name: `require of the slowest addon (${slowest.name}), in ms`, value: slowest.ms, atMost: 100 },
    { name: 'all addons loaded and idle, in % of a core', value: whenLoaded, atMost: 1 },
    { name: 'all addons initialised and idle, in % of a core', value: whenInitialised, atMost: 1 },
  ];
};
