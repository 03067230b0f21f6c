'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { privateCrashQueue, userCrashQueue } = require('../../../tests/support/crash-queue');
const { runtimeFolder, startHost } = require('../../../tests/support/host');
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

function receiverThreads(host) {
  const tasks = `/proc/${host.pid}/task`;
  return fs
    .readdirSync(tasks)
    .filter((id) => fs.readFileSync(`${tasks}/${id}/comm`, 'utf8') === 'crash-notify\n');
}

const receiverThread = (host) => receiverThreads(host)[0];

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
  assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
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
    // Every key that anyone could compute from our uid, and the one that every user once shared.
    const queue = userCrashQueue(t);
    const computable = [0, 1, 2, 3].map(
      (turn) => (0x48 << 24) | ((process.geteuid() & 0x3fffff) << 2) | turn,
    );
    for (const key of [-1, ...computable]) {
      spawnSync('ipcrm', ['-Q', String(key)]);
      asNobody(['perl', '-e', `msgget(${key}, 01666) // die`]);
      t.after(() => spawnSync('ipcrm', ['-Q', String(key)]));
    }

    const { receiver } = await startReceiver(t, queue);
    await signalSender(t, queue);
    assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
    assert.equal(queue.current().mode, '600');
  },
);

test('the first process makes the secret, for the user alone, and the others keep it', async (t) => {
  const file = path.join(runtimeFolder(t), 'halvoran-crash-notify');
  const { receiver } = await startReceiver(t, {});
  const secret = fs.readFileSync(file, 'utf8');
  t.after(() => spawnSync('ipcrm', ['-Q', String(~Number.parseInt(secret, 16))]));
  assert.match(secret, /^[0-9a-f]{8}\n$/);
  assert.equal(fs.statSync(file).mode & 0o777, 0o600);

  await signalSender(t, {});
  assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
  assert.equal(fs.readFileSync(file, 'utf8'), secret);
});

test(
  'the key comes from a secret of the user’s alone, made once and renewed when its queue is another’s',
  { skip: process.getuid() !== 0 && 'needs root' },
  async (t) => {
    const queue = privateCrashQueue(t);
    const first = queue.secret.value();
    assert.equal(fs.statSync(queue.secret.file).mode & 0o777, 0o600);
    const { receiver } = await startReceiver(t, queue);
    await signalSender(t, queue);
    assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
    assert.equal(queue.secret.value(), first);

    // Another user who came upon the key holds its queue when the next receiver starts.
    spawnSync('ipcrm', ['-Q', String(queue.key)]);
    asNobody(['perl', '-e', `msgget(${queue.key}, 01666) // die`]);
    const { receiver: next } = await startReceiver(t, queue);
    assert.notEqual(queue.secret.value(), first);
    assert.equal(fs.statSync(queue.secret.file).mode & 0o777, 0o600);
    await signalSender(t, queue);
    assert.deepEqual(await next.events.next('CRASH_NOTIFY'), [true]);
    assert.deepEqual(queue.status(), { mode: '666', waiting: 0 });
    assert.equal(queue.current().mode, '600');
  },
);

test('a restarted receiver ends its own wait alone and leaves the queue to the others', async (t) => {
  const queue = privateCrashQueue(t);
  const { host: other } = await startReceiver(t, queue);
  const { host, receiver } = await startReceiver(t, queue);
  const { id } = queue.current();
  await waitFor(() => receiverThread(other) && receiverThread(host));

  await receiver.setClientCrashNotify(1);
  assert.equal(queue.current().id, id);
  await waitFor(() => receiverThreads(host).length === 1);
  assert.equal(receiverThreads(other).length, 1);
});

test('where the key cannot be kept, standard error says that there is no queue', async (t) => {
  fs.mkdirSync(path.join(runtimeFolder(t), 'halvoran-crash-notify'));
  const { host } = await startReceiver(t, {});
  await waitFor(() => /no queue for crash notices/.test(host.stderr));
});
