// What the meeting addon's `init` costs the JavaScript thread: the first on a machine, where the camera library
// takes its first look at the system, and a later one, which finds what that look left in the user's cache.
'use strict';

const { startDesktop } = require('../tests/support/desktop');
const { tempDir } = require('../tests/support/files');
const { startHost } = require('../tests/support/host');
const { startSoundServer } = require('../tests/support/sound');
const { percentile } = require('./figures');

const ROUNDS = 3;

/** The milliseconds of one `init` in a fresh process whose home is `home`. */
async function initMs(context, env, home) {
  const host = startHost(context, { env: { ...env, HOME: home } });
  await host.load('vireo', []);
  const ms = await host.run((addons, logs) => {
    const start = performance.now();
    addons.vireo.init('bench-init', logs, 'local', false, 0);
    return performance.now() - start;
  }, tempDir(context));
  await host.exit();
  return ms;
}

module.exports = async (context) => {
  const env = { ...(await startDesktop(context)).env, ...(await startSoundServer(context)).env };
  const first = [];
  const later = [];
  for (let round = 0; round < ROUNDS; round++) {
    const home = tempDir(context);
    first.push(await initMs(context, env, home));
    later.push(await initMs(context, env, home));
  }
  return [
    { name: 'the first init of the meeting addon, in ms', value: percentile(first, 0.5) },
    { name: 'a later init of the meeting addon, in ms', value: percentile(later, 0.5) },
  ];
};
