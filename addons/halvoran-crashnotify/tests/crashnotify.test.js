'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const { test } = require('node:test');
const { privateCrashQueue, userCrashQueueKeys } = require('../../../tests/support/crash-queue');
const { startHost } = require('../../../tests/support/host');
const { waitFor } = require('../../../tests/support/wait');

/** Has a new process install the sender and receive SIGTERM. */
async function signalSender(t, queue, platform = 1) {
  const host = startHost(t, queue);
  const sender = await host.load('crashnotify');
  assert.equal(await sender.setServerCrashNotify(platform), -1);
  host.run(() => (process.kill(process.pid, 'SIGTERM'), process.exit(0))).catch(() => {});
  await host.ended();
}

async function startReceiver(t, queue, platform = 1) {
  const host = startHost(t, queue);
  const receiver = await host.load('crashnotify');
  assert.equal(await receiver.setClientCrashNotify(platform), -1);
  return { host, receiver };
}

function receiverThread(host) {
  const tasks = `/proc/${host.pid}/task`;
  return fs
    .readdirSync(tasks)
    .find((id) => fs.readFileSync(`${tasks}/${id}/comm`, 'utf8') === 'crash-notify\n');
}

const createOpenQueue = (key, options) =>
  execFileSync('perl', ['-e', `msgget(${key}, 01666) // die`], options);

/** Runs `command` as the spare user nobody. */
const asNobody = (command) =>
  execFileSync('setpriv', ['--reuid=65534', '--regid=65534', '--clear-groups', ...command], { cwd: '/' });

test('a notice waits for a receiver, and a restarted receiver gets the later ones', async (t) => {
  const queue = privateCrashQueue(t);
  await signalSender(t, queue);
  assert.deepEqual(queue.status(), { mode: '600', waiting: 1 });

  const { receiver } = await startReceiver(t, queue);
  assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
  await receiver.setClientCrashNotify(1);
  await signalSender(t, queue);
  assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
});

test('platform 2 installs nothing', async (t) => {
  const queue = privateCrashQueue(t);
  await signalSender(t, queue, 2);
  await startReceiver(t, queue, 2);
  assert.equal(queue.status(), undefined);
});

test('a signal that interrupts the wait does not end the receiver', async (t) => {
  const queue = privateCrashQueue(t);
  const { host, receiver } = await startReceiver(t, queue);
  await host.run(() => void process.on('SIGUSR2', () => (globalThis.interrupted = true)));
  const thread = await waitFor(() => receiverThread(host));
  await waitFor(() => /\) S /.test(fs.readFileSync(`/proc/${thread}/stat`, 'utf8')));
  process.kill(Number(thread), 'SIGUSR2');
  await waitFor(() => host.run(() => globalThis.interrupted));

  await signalSender(t, queue);
  await receiver.events.next('CRASH_NOTIFY');
});

test('an open queue of our own is closed to others', async (t) => {
  const queue = privateCrashQueue(t);
  createOpenQueue(queue.key);
  await signalSender(t, queue);
  assert.deepEqual(queue.status(), { mode: '600', waiting: 1 });
});

test('another user’s queue is not used', { skip: process.getuid() !== 0 && 'needs root' }, async (t) => {
  const queue = privateCrashQueue(t);
  createOpenQueue(queue.key, { uid: 65534, cwd: '/' });
  await signalSender(t, queue);
  const { receiver } = await startReceiver(t, queue);
  await receiver.setClientCrashNotify(1);
  assert.deepEqual(queue.status(), { mode: '666', waiting: 0 });
});

test('what is not a notice is dropped and the receiver goes on', async (t) => {
  const queue = privateCrashQueue(t);
  const { receiver } = await startReceiver(t, queue);
  const send = (type, size) => `msgsnd($id, pack("l! a${size}", ${type}, "1"), 0) or die;`;
  execFileSync('perl', ['-e', `my $id = msgget(${queue.key}, 0) // die; ${send(1, 4096)} ${send(7, 24)}`]);
  await waitFor(() => queue.status().waiting === 0);

  await signalSender(t, queue);
  assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
  assert.deepEqual(queue.status(), { mode: '600', waiting: 0 });
});

test(
  'queues that another user made first do not silence ours',
  { skip: process.getuid() !== 0 && 'needs root' },
  async (t) => {
    // Where the working directory holds no key file, each user has keys of their own; another user can take the
    // first of ours, and could take the one that every user once shared.
    const [first, second] = userCrashQueueKeys(t);
    for (const key of [-1, first]) asNobody(['perl', '-e', `msgget(${key | 0}, 01666) // die`]);
    t.after(() => spawnSync('ipcrm', ['-Q', '-1']));

    const { receiver } = await startReceiver(t, {});
    await signalSender(t, {});
    assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
    const rows = fs
      .readFileSync('/proc/sysvipc/msg', 'utf8')
      .split('\n')
      .map((line) => line.trim().split(/\s+/));
    const row = rows.find(([key]) => Number(key) === (second | 0));
    assert.equal(row?.[2], '600');
  },
);
