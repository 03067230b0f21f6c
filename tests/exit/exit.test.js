// process.exit() in the middle of every activity that keeps threads of its own at work. The process ends with its
// code, neither crashes nor hangs, and leaves the user's default output as it found it. Each activity is ended a
// hundred times, each time on a machine of its own: in the call that starts it, in one of its listeners, and some
// milliseconds after the start or after a later moment of its work.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { availableParallelism } = require('node:os');
const { describe, test } = require('node:test');
const { testCameras } = require('../support/cameras');
const { inScope } = require('../support/cleanup');
const { startDesktop } = require('../support/desktop');
const { CARD_USB_ID, fakeHardware } = require('../support/hardware');
const { startHost } = require('../support/host');
const { startSoundServer } = require('../support/sound');
const { ACTIVITIES } = require('./activities');

const RUNS = 100;
/** How long after its moment a run exits, inside the host, so that the exits spread over the work that follows. */
const DELAYS_MS = [0, 1, 4, 15, 40];
const CRASH_LOG = /-crash\.log$/;
const REPORT =
  /Sanitizer|runtime error|terminate called|Assertion .* failed|pure virtual|double free|corrupted/;

const SERVICES = {
  desktop: async (scope) => ({ desktop: await startDesktop(scope) }),
  sound: async (scope) => ({ sound: await startSoundServer(scope) }),
  cameras: async (scope) => ({ cameras: testCameras(scope) }),
  /** A capture card, whose picture comes from a test camera. */
  card: async (scope, { cameras }) => {
    const serial = 'A1B2';
    cameras.plug({ id: 'card', usb: CARD_USB_ID, serial });
    const hardware = await fakeHardware(scope);
    return { hardware, card: { ...(await hardware.plugCard({ serial, signal: true })), serial } };
  },
};

/** How run `index` ends its host: the code, a name for reports, and what `exitDuring` does. */
function exitOf(activity, index) {
  const moments = ['the start', ...Object.keys(activity.moments)];
  const listeners = Object.keys(activity.listeners ?? {});
  const kinds = 1 + listeners.length + moments.length;
  const choice = index % kinds;
  const delay = DELAYS_MS[Math.floor(index / kinds) % DELAYS_MS.length];
  const code = (index * 37) % 256;
  if (choice === 0) return { code, name: 'in the starting call', withTheStart: true };
  if (choice <= listeners.length) {
    const event = listeners[choice - 1];
    return { code, name: `in a listener of ${event}`, event, trigger: activity.listeners[event] };
  }
  const moment = moments[choice - 1 - listeners.length];
  return { code, name: `${delay} ms after ${moment}`, delay, moment: activity.moments[moment] };
}

/** Starts the activity in the host and exits as `exit` says. */
async function start(machine, activity, exit) {
  const { host, args } = machine;
  const starting = `(addons, args) => (${activity.start})(addons, ...args)`;
  if (exit.withTheStart) {
    const body = `(addons, args, code) => { (${starting})(addons, args); process.exit(code); }`;
    host.run(body, args, exit.code).catch(() => {}); // the host ends instead of answering
    return;
  }
  if (exit.event) {
    const body = `(addons, args, name, event, code) =>
      (addons[name].on(event, () => process.exit(code)), (${starting})(addons, args))`;
    assert.ok(await host.run(body, args, activity.addon, exit.event, exit.code), 'the start was refused');
    return exit.trigger?.(machine);
  }
  assert.ok(await host.run(starting, args), 'the start was refused');
  await exit.moment?.(machine);
  const later = (_, code, delay) => void setTimeout(() => process.exit(code), delay);
  await host.run(later, exit.code, exit.delay);
}

/** One run on a machine of its own, which ends with `scope`. */
async function exitDuring(scope, activity, index) {
  const machine = {};
  for (const service of activity.services) Object.assign(machine, await SERVICES[service](scope, machine));
  const env = Object.assign({}, ...Object.values(machine).map((service) => service.env));
  machine.host = startHost(scope, { env });
  Object.assign(machine, await activity.prepare(machine));
  const { host } = machine;
  const speaker = machine.sound && (await machine.sound.defaultSpeaker());

  const exit = exitOf(activity, index);
  await start(machine, activity, exit);
  const end = await host.ended();

  const failure = (what) => `${what} at an exit ${exit.name}\n${host.stderr}`;
  const crashed = end.signal === 'SIGKILL' ? 'a hang' : 'a crash';
  assert.deepEqual(end, { code: exit.code, signal: null }, failure(crashed));
  assert.doesNotMatch(host.stderr, REPORT, failure('a report'));
  const crashLogs = fs.readdirSync(host.home, { recursive: true }).filter((name) => CRASH_LOG.test(name));
  assert.deepEqual(crashLogs, [], failure('a crash log'));
  if (speaker) assert.equal(await machine.sound.defaultSpeaker(), speaker, failure('another default output'));
  assert.deepEqual((await activity.leftovers?.(machine)) ?? [], [], failure('leftovers'));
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

// Most of a run is spent waiting for servers and sounds, so the machine takes more runs than it has cores.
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
      assert.equal(
        failures.length,
        0,
        `${failures.length} of ${RUNS} runs failed:\n${failures.slice(0, 3).join('\n\n')}`,
      );
    });
  }
});
