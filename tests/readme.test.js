// The README's example, run as it stands, and what the README says of a client's signals.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { initAddon } = require('./support/all-addons');
const { cleanUp } = require('./support/cleanup');
const { privateCrashQueue } = require('./support/crash-queue');
const { startDesktop } = require('./support/desktop');
const { readLogs, tempDir } = require('./support/files');
const { isolatedEnvironment, runtimeFolder, startHost } = require('./support/host');
const { preset, root } = require('./support/paths');
const { PATIENCE_MS, waitFor } = require('./support/wait');

const [QUIT] = [0];

/** The first JavaScript block of the README. */
const readmeExample = () =>
  fs.readFileSync(path.join(root, 'README.md'), 'utf8').match(/```js\n(.*?)```/s)[1];

/**
 * Starts `source` as a program of a user's own in a folder that is also its home, with the built package installed
 * there by a link. It meets the hosts of `t`.
 */
function startProgram(t, source) {
  const app = tempDir(t);
  fs.mkdirSync(path.join(app, 'node_modules'));
  fs.symlinkSync(root, path.join(app, 'node_modules', 'halvoran'));
  fs.writeFileSync(path.join(app, 'main.js'), source);
  const child = spawn(process.execPath, ['main.js'], {
    cwd: app,
    env: isolatedEnvironment(app, runtimeFolder(t)),
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const program = { app, child, output: '' };
  for (const stream of [child.stdout, child.stderr]) stream.on('data', (text) => (program.output += text));
  const ended = once(child, 'exit').then(([code, signal]) => ({ code, signal }));
  program.ended = async () => {
    const timer = setTimeout(() => child.kill('SIGKILL'), PATIENCE_MS);
    const end = await ended;
    clearTimeout(timer);
    return end;
  };
  cleanUp(t, async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    await ended;
  });
  return program;
}

/** The regions in /dev/shm that process `pid` has mapped. */
function mappedRegions(pid) {
  const maps = fs.readFileSync(`/proc/${pid}/maps`, 'utf8');
  return [...new Set([...maps.matchAll(/ (\/dev\/shm\/\S+)$/gm)].map(([, file]) => file))];
}

test(
  "the README's example leaves the meeting on the first SIGINT, takes its regions along and writes out its logs",
  { skip: preset !== 'release' && 'the example loads the release build' },
  async (t) => {
    const desktop = await startDesktop(t);
    const peer = startHost(t, { env: desktop.env });
    const vireo = await peer.load('vireo');
    assert.equal(await vireo.init('my-app', peer.home, 'peer', false, 0), 0);
    assert.equal(await vireo.joinMeeting('token', 'stand-up', 'peer', '', ''), 0);
    assert.equal(await vireo.scShareDesktop((await vireo.scGetDesktopList())[0].id), 0);

    const example = startProgram(t, readmeExample());
    const uid = `user-${example.child.pid}`;
    await vireo.events.next('USER_JOIN', (joined) => joined === uid);
    let regions = [];
    await waitFor(
      () => (regions = mappedRegions(example.child.pid)).length > 0,
      "a region for the peer's share",
    );
    await waitFor(() => example.output.includes('peer is here'));

    example.child.kill('SIGINT');
    assert.deepEqual(await example.ended(), { code: 0, signal: null }, example.output);
    assert.deepEqual(await vireo.events.next('USER_LEAVE'), [uid, QUIT]);
    assert.deepEqual(
      regions.filter((region) => fs.existsSync(region)),
      [],
    );
    const logs = readLogs(path.join(example.app, '.my-app', 'logs', `${example.child.pid}`));
    assert.match(logs, /leaveChannel[^]*destroy/);
  },
);

/** The addons that together put the most handlers on the signals. */
const CLIENT = ['vireo', 'devicemanager', 'echotest', 'widget'];

async function loadClient(t) {
  const host = startHost(t, privateCrashQueue(t));
  const addons = {};
  for (const name of CLIENT) addons[name] = await host.load(name, []);
  return { host, addons };
}

for (const signal of ['SIGINT', 'SIGTERM']) {
  test(`one ${signal} ends a client before any init, and reaches a listener registered after init`, async (t) => {
    const loaded = (await loadClient(t)).host;
    loaded.kill(signal);
    assert.equal((await loaded.ended()).signal, signal);

    const { host: started, addons } = await loadClient(t);
    for (const name of CLIENT) await initAddon(started, name, addons[name]);
    await started.run(
      ({ vireo }, name) =>
        void process.on(name, () => {
          vireo.nativeLog(1, `heard ${name}`);
          process.exit(0);
        }),
      signal,
    );
    started.kill(signal);
    assert.deepEqual(await started.ended(), { code: 0, signal: null });
    assert.match(readLogs(started.home), new RegExp(`heard ${signal}`), 'the exit writes out the logs');
  });
}
