// Every function of every addon survives wrong, missing, huge and hostile arguments, in an order that is random but
// the same in each run.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { initAddon } = require('./support/all-addons');
const { testCameras } = require('./support/cameras');
const { privateCrashQueue } = require('./support/crash-queue');
const { declarationsOf } = require('./support/declarations');
const { startDesktop } = require('./support/desktop');
const { startHost } = require('./support/host');
const { seededRandom } = require('./support/hostile');
const { startSoundServer } = require('./support/sound');
const { addonNames } = require('./support/typings');
const { PATIENCE_MS } = require('./support/wait');
const { writeTone } = require('./support/wav');

const SEED = 1;
const CALLS_PER_FUNCTION = 24;
const IS_INIT = /^(init|initSDK|CreateClient|CreateHost)$/;

/** Keeps an absurd size from being reserved on disk or in /dev/shm. */
const FILE_SIZE_LIMIT = ['prlimit', `--fsize=${128 << 20}`];

/** A host on a private machine, and `plausible` arguments: what exists there, some files that never end included. */
async function startMachine(t) {
  const [desktop, sound] = await Promise.all([startDesktop(t), startSoundServer(t)]);
  const window = await desktop.openWindow({ geometry: [100, 100, 200, 150], title: 'Notes' });
  const display = await desktop.setMonitor('main', [0, 0, 800, 600], { primary: true });
  const cameras = testCameras(t);
  cameras.plug({ id: 'camera' });
  const env = { ...privateCrashQueue(t).env, ...cameras.env, ...desktop.env, ...sound.env };
  const host = startHost(t, { env, wrapper: FILE_SIZE_LIMIT });

  writeTone(path.join(host.home, 'tone.wav'), { hertz: 440, seconds: 1 });
  execFileSync('mkfifo', [path.join(host.home, 'pipe')]);
  fs.symlinkSync('/dev/zero', path.join(host.home, 'zeros'));
  const plausible = {
    string: ['ABCDEF', 'speaker', 'microphone', 'camera', 'tone.wav', 'tone.wav', 'pipe', 'zeros'],
    number: [0, 1, 2, 30, 300, window.id, display],
    boolean: [false, true],
    Buffer: [window.handle],
  };
  return { host, plausible };
}

function shuffled(values, random) {
  const ranked = values.map((value) => ({ value, rank: random() }));
  return ranked.sort((a, b) => a.rank - b.rank).map(({ value }) => value);
}

/** Calls each of `functions`, which are `[method, parameters]`, many times. A call that hangs ends the host. */
async function assail({ host, plausible }, name, functions, random) {
  const call = (addons, name, method, ...rest) =>
    require('./hostile').callBadly(addons[name][method], ...rest);
  for (const [method, parameters] of shuffled(Array(CALLS_PER_FUNCTION).fill(functions).flat(), random)) {
    const seed = Math.floor(random() * 2 ** 31);
    const watchdog = setTimeout(() => host.kill('SIGKILL'), PATIENCE_MS);
    await host
      .run(call, name, method, parameters, plausible, seed)
      .catch((error) => assert.fail(`${method} with the seed ${seed}: ${error.message}`))
      .finally(() => clearTimeout(watchdog));
  }
}

describe('hostile arguments', { concurrency: 4 }, () => {
  for (const name of addonNames) {
    test(`${name} survives them before and after its init`, async (t) => {
      const functions = [...Object.entries(declarationsOf(name).functions), ['on', ['string', 'string']]];
      const butInit = functions.filter(([method]) => !IS_INIT.test(method));
      const random = seededRandom(SEED);
      const machine = await startMachine(t);
      const addon = await machine.host.load(name, ['THROW_ERROR']);

      await assail(machine, name, butInit, random);
      await initAddon(machine.host, name, addon);
      await assail(machine, name, functions, random);

      assert.deepEqual(addon.events.all('THROW_ERROR'), []);
    });
  }
});
