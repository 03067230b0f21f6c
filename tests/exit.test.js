// process.exit() in the middle of every activity that runs threads of its own. The process ends with its code,
// neither crashes nor hangs, and leaves the user's default output as it found it. Each activity is ended a hundred
// times, at moments spread from the call that starts it to well into its work, each time in a machine of its own.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { availableParallelism } = require('node:os');
const path = require('node:path');
const { describe, test } = require('node:test');
const { testCameras } = require('./support/cameras');
const { inScope } = require('./support/cleanup');
const { capturePath, keyRecord, mouseRecord } = require('../addons/halvoran-remotecontrol/tests/capture');
const { startDesktop } = require('./support/desktop');
const { startHost } = require('./support/host');
const { binPath } = require('./support/paths');
const { startSoundServer } = require('./support/sound');
const { waitFor } = require('./support/wait');
const { writeTone } = require('./support/wav');

const RUNS = 100;
const USERS_SPEAKER = 'speaker';
const VIRTUAL_SPEAKER = 'HalvoranAudioDevice_UID';
/** The lower half of the screen, where no window lies. */
const TIP_AREA = { x: 0, y: 300, width: 800, height: 300 };
const CRASH_LOG = /-crash\.log$/;
const SANITIZER_REPORT = /Sanitizer|runtime error|terminate called|Assertion .* failed/;

/** Waits until `event` has come `count` times in all. */
const nth = (addon, event, count = 1) => waitFor(() => addon.events.all(event).length >= count, event);

const vireo = {
  services: ['desktop', 'sound', 'cameras'],
  async prepare({ host }) {
    const addon = await host.load('vireo');
    assert.equal(await addon.init(`exit-${host.pid}`, host.home, 'server', true, 0), 0);
    assert.equal(await addon.joinMeeting('token', 'room', 'ann', '', ''), 0);
    await addon.events.next('JOIN_CHANNEL_SUCCESS');
    await addon.setLocalScreenFrameCallback(true);
    const [display] = await addon.scGetDesktopList();
    return { addon, args: [display.id] };
  },
};

/**
 * What each activity needs, how it is set up, the call that starts it (which runs in the host and answers whether
 * it was accepted), and the later
 * moments of its work, each of which a run may wait for before it exits.
 */
const ACTIVITIES = {
  'a desktop share': {
    ...vireo,
    start: ({ vireo }, id) => vireo.scShareDesktop(id) === 0,
    moments: {
      'the first frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME'),
      'the fifth frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME', 5),
    },
  },

  'a desktop share with the computer’s sound': {
    ...vireo,
    async prepare(machine) {
      const prepared = await vireo.prepare(machine);
      await prepared.addon.enableDebug(true);
      return prepared;
    },
    start: ({ vireo }, id) => vireo.scShareDesktop(id) === 0,
    moments: {
      'the switch to the virtual output': ({ sound }) =>
        waitFor(async () => (await sound.defaultSpeaker()) === VIRTUAL_SPEAKER),
      'the fifth frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME', 5),
      'the computer’s sound on the speaker': async ({ sound }) => {
        await waitFor(async () => (await sound.defaultSpeaker()) === VIRTUAL_SPEAKER);
        await sound.playTone('default', 1000);
        await sound.waitForTone(USERS_SPEAKER, 1000);
      },
    },
  },

  'a microphone test': {
    services: ['sound', 'cameras'],
    async prepare({ host, sound }) {
      const addon = await host.load('devicemanager');
      await addon.init(host.home, 0);
      await sound.playTone('room', 440);
      return { addon, args: [] };
    },
    start: ({ devicemanager }) => devicemanager.startMicrophoneTest() === 0,
    moments: {
      'the recording': ({ host }) => waitFor(() => recordings(host).length > 0),
      'the playback': ({ sound }) => sound.waitForTone(USERS_SPEAKER, 440),
    },
  },

  'a speaker test': {
    services: ['sound', 'cameras'],
    async prepare({ host }) {
      const addon = await host.load('devicemanager');
      await addon.init(host.home, 0);
      return { addon, args: [writeTone(path.join(host.home, 'tone.wav'), { hertz: 440, seconds: 1 })] };
    },
    start: ({ devicemanager }, file) => devicemanager.startSpeakerTest(file) === 0,
    moments: {
      'the tone': ({ sound }) => sound.waitForTone(USERS_SPEAKER, 440),
      'half a second of the tone': async ({ sound }) => {
        await sound.waitForTone(USERS_SPEAKER, 440);
        await sound.record(USERS_SPEAKER, 500);
      },
    },
  },

  'the echo test': {
    services: ['sound'],
    async prepare({ host }) {
      const addon = await host.load('echotest');
      await addon.init(host.home, 0);
      const tone = (name, seconds, amplitude) =>
        writeTone(path.join(host.home, name), { hertz: 1000, seconds, amplitude });
      return { addon, args: [tone('beep.wav', 1, 0.5), tone('mute.wav', 1, 0)] };
    },
    start: ({ echotest }, beep, mute) => echotest.startEchoTest(beep, mute) === 0,
    moments: {
      'the first beep': ({ sound }) => sound.waitForTone(USERS_SPEAKER, 1000),
      'the silence': async ({ sound }) => {
        await sound.waitForTone(USERS_SPEAKER, 1000);
        await sound.waitForNoTone(USERS_SPEAKER, 1000);
      },
      'the second beep': async ({ sound }) => {
        await sound.waitForTone(USERS_SPEAKER, 1000);
        await sound.waitForNoTone(USERS_SPEAKER, 1000);
        await sound.waitForTone(USERS_SPEAKER, 1000);
      },
    },
  },

  'sending a share key': {
    services: ['sound'],
    async prepare({ host }) {
      const addon = await host.load('uss');
      assert.equal(await addon.init(host.home, 0), 0);
      assert.equal(await addon.ussReceive(60_000), 0);
      return { addon, args: ['ABCDEF'] };
    },
    start: ({ uss }, key) => uss.ussStart(key) === 0,
    moments: {
      'the key’s sound': async ({ sound }) => {
        await waitFor(async () => (await sound.record(USERS_SPEAKER, 50)).some((it) => Math.abs(it) > 1000));
      },
    },
  },

  'replaying a remote-control capture': {
    services: ['desktop'],
    async prepare({ host }) {
      const addon = await host.load('remotecontrol');
      await addon.CreateClient(0, host.home);
      // Shift is held over moves to the right, and then the replay waits for weeks.
      const moves = Array.from({ length: 100 }, (_, x) =>
        mouseRecord({ x, y: 300, button: 0 }, { delay: 2 }),
      );
      const pause = mouseRecord({ x: 100, y: 300, button: 0 }, { delay: 2 ** 31 - 1 });
      fs.writeFileSync(capturePath(host.home), Buffer.concat([keyRecord(16, 1), ...moves, pause]));
      return { addon, args: [800, 600] };
    },
    start: ({ remotecontrol }, width, height) => remotecontrol.StartHost(width, height) === 0,
    moments: {
      // The pointer starts in the middle of the screen.
      'the first move': ({ desktop }) => waitFor(async () => (await pointerX(desktop)) < 100, 'a move'),
      'the long pause': ({ desktop }) => waitFor(async () => (await pointerX(desktop)) === 100, 'the pause'),
    },
  },

  tips: {
    services: ['desktop'],
    async prepare({ host }) {
      const addon = await host.load('widget');
      assert.equal(await addon.initSDK(host.home, 0), 0);
      return { addon, args: [TIP_AREA] };
    },
    start: ({ widget }, area) =>
      [60_000, 100, 200].every(
        (timeout, i) => widget.createTipWindow(area, `tip ${i}`, timeout, 0) === i + 1,
      ),
    moments: {
      'the tips on the screen': ({ desktop }) => waitFor(() => tipIsShown(desktop), 'a tip on the screen'),
      'the first timeout': ({ addon }) => nth(addon, 'ON_TIPS_WINDOW_CALLBACK'),
    },
  },

  'logging on several threads': {
    services: [],
    async prepare({ host }) {
      const addon = await host.load(binPath('crash-probe.node'));
      for (const [name, version] of [
        ['TEXT', 0],
        ['STORE', 1],
      ]) {
        assert.equal(await addon.createLogger(name, host.home, version), 0);
      }
      return { addon, args: [] };
    },
    start: (addons) => ['TEXT', 'STORE'].every((name) => addons['crash-probe'].logOnThreads(name, 3) ?? true),
    moments: {
      'the first lines': ({ host }) =>
        waitFor(() => fs.readdirSync(host.home).some((it) => it.includes('TEXT'))),
    },
  },
};

const pointerX = async (desktop) => Number(/x:(\d+)/.exec(await desktop.xdotool('getmouselocation'))[1]);

async function tipIsShown(desktop) {
  const tree = await desktop.run('xwininfo', '-root', '-children');
  const frames = [...tree.matchAll(/(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/g)];
  return frames.some(([, width, , , y]) => Number(width) >= 109 && Number(y) >= TIP_AREA.y);
}

const recordings = (host) => fs.readdirSync(host.home).filter((name) => /MicTestTempFile\.wav$/.test(name));

const SERVICES = {
  desktop: async (scope) => ({ desktop: await startDesktop(scope) }),
  sound: async (scope) => ({ sound: await startSoundServer(scope) }),
  cameras: async (scope) => ({ cameras: testCameras(scope) }),
};

/** How long after its moment a run exits, inside the host, so that the exits spread over the work that follows. */
const DELAYS_MS = [0, 1, 4, 15, 40];

/** Run `index` exits in the call that starts the activity, or some milliseconds after the start or a later moment. */
function exitOf(activity, index) {
  const moments = ['the start', ...Object.keys(activity.moments)];
  const choice = index % (moments.length + 1);
  const delay = DELAYS_MS[Math.floor(index / (moments.length + 1)) % DELAYS_MS.length];
  const code = (index * 37) % 256;
  if (choice === moments.length) return { code, withTheStart: true, name: 'in the starting call' };
  const moment = moments[choice];
  return { code, delay, moment: activity.moments[moment], name: `${delay} ms after ${moment}` };
}

/** Starts the activity in a host on a machine of its own and exits as run `index` picks. */
async function exitDuring(scope, activity, index) {
  const machine = {};
  for (const service of activity.services) Object.assign(machine, await SERVICES[service](scope));
  const env = Object.assign({}, ...Object.values(machine).map((service) => service.env));
  machine.host = startHost(scope, { env });
  Object.assign(machine, await activity.prepare(machine));
  const { host, args } = machine;

  const exit = exitOf(activity, index);
  if (exit.withTheStart) {
    const body = `(addons, args, code) => { (${activity.start})(addons, ...args); process.exit(code); }`;
    host.run(body, args, exit.code).catch(() => {}); // the host ends instead of answering
  } else {
    const started = await host.run(`(addons, args) => (${activity.start})(addons, ...args)`, args);
    assert.ok(started, 'the start was refused');
    await exit.moment?.(machine);
    const later = (_, code, delay) => void setTimeout(() => process.exit(code), delay);
    await host.run(later, exit.code, exit.delay);
  }
  const end = await host.ended();

  const failure = (what) => `${what} at an exit ${exit.name}\n${host.stderr}`;
  assert.deepEqual(
    end,
    { code: exit.code, signal: null },
    failure(end.signal === 'SIGKILL' ? 'a hang' : 'a crash'),
  );
  assert.doesNotMatch(host.stderr, SANITIZER_REPORT, failure('a report'));
  const crashLogs = fs.readdirSync(host.home, { recursive: true }).filter((name) => CRASH_LOG.test(name));
  assert.deepEqual(crashLogs, [], failure('a crash log'));
  if (machine.sound) assert.equal(await machine.sound.defaultSpeaker(), USERS_SPEAKER, failure('no speaker'));
}

/** Runs at most `slots` bodies at once. */
function limiter(slots) {
  const waiting = [];
  let running = 0;
  const next = () => {
    if (running >= slots || waiting.length === 0) return;
    ++running;
    const { body, resolve } = waiting.shift();
    resolve(
      body().finally(() => {
        --running;
        next();
      }),
    );
  };
  return (body) => new Promise((resolve) => (waiting.push({ body, resolve }), next()));
}

const inTurn = limiter(3 * availableParallelism());

describe('process.exit()', { concurrency: true }, () => {
  for (const [name, activity] of Object.entries(ACTIVITIES)) {
    test(`during ${name} ends the process with its code, ${RUNS} times out of ${RUNS}`, async () => {
      const runs = Array.from({ length: RUNS }, (_, index) =>
        inTurn(() => inScope((scope) => exitDuring(scope, activity, index))),
      );
      const results = await Promise.allSettled(runs);
      const failures = results.flatMap(({ reason }, index) =>
        reason ? `run ${index}: ${reason.message}` : [],
      );
      const some = failures.slice(0, 3);
      assert.equal(failures.length, 0, `${failures.length} of ${RUNS} runs failed:\n${some.join('\n\n')}`);
    });
  }
});
