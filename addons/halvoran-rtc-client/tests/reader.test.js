'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const { randomUUID } = require('node:crypto');
const { once } = require('node:events');
const fs = require('node:fs');
const { test } = require('node:test');
const { cleanUp } = require('../../../tests/support/cleanup');
const { readLogs } = require('../../../tests/support/files');
const { startHost } = require('../../../tests/support/host');
const { binPath } = require('../../../tests/support/paths');
const { waitFor } = require('../../../tests/support/wait');

const [ADD, REMOVE, CLEAR] = [0, 1, 2];
const FORMAT = { width: 6, height: 4, type: 1, rotation: 90, yStride: 8, uStride: 4, vStride: 6 };
const FRAME_SIZE = 40 + 32 + 8 + 12;

const fileOf = (diff) => `/dev/shm/${diff.path}`;

/** One buffer of a region, as a writer leaves it. */
function frameBytes({ frameId = 0, state = 2, ...format } = {}) {
  const header = Uint32Array.of(frameId, state, 0, ...Object.values({ ...FORMAT, ...format }));
  return Buffer.concat([Buffer.from(header.buffer), Buffer.alloc(FRAME_SIZE - 40, `planes of ${frameId}`)]);
}

/** Describes a region that does not exist yet. */
function describeRegion(sid, fields = {}) {
  const path = `halvoran-${randomUUID()}`;
  return { path, uid: sid, sid, bufferSize: FRAME_SIZE, bufferNumber: 1, isScreen: false, ...fields };
}

function createRegion(t, sid, fields, bytes = frameBytes()) {
  const diff = describeRegion(sid, fields);
  fs.writeFileSync(fileOf(diff), bytes, { mode: 0o600 });
  cleanUp(t, () => fs.rmSync(fileOf(diff), { force: true }));
  return diff;
}

/** The addon in a host, which keeps the Buffer last given for each stream in `buffers`. */
async function startReader(t) {
  const host = startHost(t, { nodeOptions: ['--expose-gc'] });
  const client = await host.load('rtc-client');
  assert.equal(await client.initNativeLogger('view', host.home, 0), 0);
  await host.run(() => void (globalThis.buffers = {}));
  const update = (op, { length, ...diff }) =>
    host.run(
      (addons, op, diff, length) => {
        buffers[diff.sid] = Buffer.alloc(length);
        addons['rtc-client'].doUpdateShareMemory(op, [{ ...diff, buffer: buffers[diff.sid] }]);
      },
      op,
      diff,
      length ?? FRAME_SIZE,
    );
  return {
    host,
    client,
    update,
    bufferOf: (sid) => host.run((_, sid) => buffers[sid], sid),
    streamsRead: async () => (await client.getVideoFrames()).map((frame) => frame.sid),
  };
}

test('copies a frame once it is there and complete, and warns once until then', async (t) => {
  const { host, client, update, bufferOf, streamsRead } = await startReader(t);
  const diff = createRegion(t, 's', { uid: 'ann', isScreen: true });
  fs.rmSync(fileOf(diff));
  await update(ADD, diff);
  const early = await host.run((addons) => [1, 2, 3].flatMap(() => addons['rtc-client'].getVideoFrames()));
  assert.deepEqual(early, []);
  assert.equal(
    readLogs(host.home).match(/open region failed .* ret: 120, error message: No such/g).length,
    1,
  );

  fs.writeFileSync(fileOf(diff), frameBytes({ state: 1 }), { mode: 0o600 });
  assert.deepEqual(await streamsRead(), []);
  assert.deepEqual((await bufferOf('s')).subarray(40), Buffer.alloc(FRAME_SIZE - 40));

  const frameId = 2 ** 32 - 1;
  fs.writeFileSync(fileOf(diff), frameBytes({ frameId }));
  assert.deepEqual(await client.getVideoFrames(), [
    { uid: 'ann', sid: 's', frameId, ...FORMAT, isScreen: true },
  ]);
  assert.deepEqual(await bufferOf('s'), frameBytes({ frameId }));
});

test('follows additions, replacements and removals', async (t) => {
  const { host, update, bufferOf, streamsRead } = await startReader(t);
  const screen = createRegion(t, 'screen', { uid: 'ann', isScreen: true });
  await update(ADD, screen);
  await update(ADD, createRegion(t, 'camera1', { uid: 'ann' }));
  assert.deepEqual(await streamsRead(), ['camera1', 'screen']);
  await update(ADD, createRegion(t, 'camera2', { uid: 'ann' }));
  assert.deepEqual(await streamsRead(), ['camera2', 'screen']);

  await update(REMOVE, screen);
  await update(ADD, screen);
  assert.deepEqual(await streamsRead(), ['camera2'], 'the same path revives nothing');
  await update(ADD, createRegion(t, 'screen', { uid: 'ann', isScreen: true }, frameBytes({ frameId: 7 })));
  assert.deepEqual(await streamsRead(), ['camera2', 'screen']);
  assert.deepEqual(await bufferOf('screen'), frameBytes({ frameId: 7 }));

  await update(CLEAR, screen);
  assert.deepEqual(await streamsRead(), []);
  assert.doesNotMatch(fs.readFileSync(`/proc/${host.pid}/maps`, 'utf8'), /dev\/shm\/halvoran-/);
  assert.ok(fs.existsSync(fileOf(screen)));
});

test('skips what does not add up, and goes on with the other streams', async (t) => {
  const { host, update, streamsRead } = await startReader(t);
  const hostile = [
    { ...createRegion(t, 'short Buffer'), length: FRAME_SIZE - 1 },
    {
      ...createRegion(
        t,
        'Buffer shorter than a buffer',
        { bufferSize: FRAME_SIZE + 8 },
        Buffer.concat([frameBytes(), Buffer.alloc(8)]),
      ),
      length: FRAME_SIZE,
    },
    { ...createRegion(t, 'Buffer shorter than a header'), length: 39 },
    { ...createRegion(t, 'empty Buffer'), length: 0 },
    { ...createRegion(t, 'frame larger than the region', {}, frameBytes({ height: 4000 })), length: 1 << 20 },
    createRegion(t, 'plane sizes that wrap', {}, frameBytes({ height: 2 ** 31 })),
    createRegion(t, 'fewer buffers than announced', { bufferNumber: 4096 }),
    createRegion(t, 'buffer smaller than a header', { bufferSize: 4 }),
    createRegion(t, 'no buffers', { bufferNumber: 0 }),
    createRegion(t, 'negative sizes', { bufferSize: -FRAME_SIZE, bufferNumber: -1 }),
    createRegion(t, 'sizes that wrap', { bufferSize: 2 ** 62, bufferNumber: 4 }),
    describeRegion('not a name', { path: '../../etc/passwd' }),
  ];
  const truncated = createRegion(t, 'truncated');
  for (const diff of [...hostile, truncated, createRegion(t, 'transferred'), createRegion(t, 'whole')]) {
    await update(ADD, diff);
  }
  assert.deepEqual(await streamsRead(), ['transferred', 'truncated', 'whole']);

  fs.truncateSync(fileOf(truncated), 0);
  await host.run(() => void structuredClone(0, { transfer: [buffers.transferred.buffer] }));
  assert.deepEqual(await streamsRead(), ['whole']);

  // A stream whose Buffer is too short says so once, however often frames are asked for.
  const warnings = readLogs(host.home, /^halvoran-view/).match(/W - \[view\]: .*/g);
  assert.deepEqual(
    warnings,
    hostile
      .map(({ length = FRAME_SIZE, ...diff }) => ({ ...diff, length }))
      .filter(({ length, bufferSize }) => length < bufferSize)
      .map(
        ({ sid, length, bufferSize }) =>
          `W - [view]: doUpdateShareMemory - Buffer shorter than a frame, stream left out - sid: ${sid}, ` +
          `Buffer length: ${length}, bufferSize: ${BigInt(bufferSize)}`,
      ),
  );
});

test('reads only regions of our own, and says once of each other one that it is not', async (t) => {
  const { host, update, streamsRead } = await startReader(t);
  const asNobody = (script, input) =>
    execFileSync('setpriv', ['--reuid=65534', '--regid=65534', '--clear-groups', 'sh', '-c', script], {
      input,
    });
  const plant = (sid, make) => {
    const diff = describeRegion(sid);
    cleanUp(t, () => fs.rmSync(fileOf(diff), { force: true, recursive: true }));
    make(fileOf(diff));
    return diff;
  };
  const strangers = [
    plant("another user's", (file) => asNobody(`umask 077 && cat > ${file}`, frameBytes())),
    plant('open to others', (file) => fs.writeFileSync(file, frameBytes(), { mode: 0o644 })),
    plant('a pipe', (file) => execFileSync('mkfifo', ['-m', '600', file])),
    plant('a folder', (file) => fs.mkdirSync(file, { mode: 0o700 })),
  ];
  for (const diff of [...strangers, createRegion(t, 'ours')]) await update(ADD, diff);
  for (let call = 0; call < 3; call++) assert.deepEqual(await streamsRead(), ['ours']);

  const refusals = readLogs(host.home, /^halvoran-view/).match(/W - \[view\]: .*not our own.*/g);
  assert.deepEqual(
    refusals.map((line) => line.match(/sid: (.*?),/)[1]).sort(),
    strangers.map(({ sid }) => sid).sort(),
  );
  assert.match(
    refusals.find((line) => line.includes(strangers[0].path)),
    new RegExp(`path: ${strangers[0].path}, owner: 65534, mode: 100600$`),
  );
});

for (const [end, release] of [
  ['is removed', ({ update }, diff) => update(REMOVE, diff)],
  [
    'is retired by a newer camera',
    ({ update }, diff, t) => update(ADD, createRegion(t, 'newer', { uid: diff.uid })),
  ],
  ['is released with all others', ({ client }) => client.doUpdateShareMemory(CLEAR, [])],
]) {
  test(`keeps a Buffer and its region for as long as it reads them, until the stream ${end}`, async (t) => {
    const reader = await startReader(t);
    const { host, streamsRead } = reader;
    const collect = () =>
      host.run(() => {
        gc();
        return weak.deref() && Buffer.from(weak.deref());
      });
    const isMapped = (diff) => fs.readFileSync(`/proc/${host.pid}/maps`, 'utf8').includes(fileOf(diff));
    const diff = createRegion(t, 's');
    await reader.update(ADD, diff);
    await host.run(() => {
      globalThis.weak = new WeakRef(buffers.s);
      delete buffers.s;
    });
    await collect();
    assert.deepEqual(await streamsRead(), ['s']);
    assert.deepEqual(await collect(), frameBytes());
    assert.ok(isMapped(diff));

    await release(reader, diff, t);
    assert.ok(!(await streamsRead()).includes('s'));
    await waitFor(async () => (await collect()) === undefined);
    assert.ok(!isMapped(diff));
  });
}

test('forgets the streams of a user who comes and goes', async (t) => {
  const { host, update, streamsRead } = await startReader(t);
  for (const visit of [1, 2, 3]) {
    const camera = createRegion(t, `camera${visit}`, { uid: 'ann' });
    const screen = createRegion(t, `screen${visit}`, { uid: 'ann', isScreen: true });
    await update(ADD, camera);
    await update(ADD, screen);
    assert.deepEqual(await streamsRead(), [`camera${visit}`, `screen${visit}`]);
    await update(REMOVE, camera);
    await update(REMOVE, screen);
  }
  const slots = readLogs(host.home, /^halvoran-view/).match(/now size: \d+/g);
  assert.equal(slots.at(-1), 'now size: 2', 'those of the last visit');
});

/** Reads until it has seen enough of the writer's frames, and counts those that are not one whole frame. */
function countTornFrames(addons, bufferSize) {
  const filled = Array.from({ length: 256 }, (_, byte) => Buffer.alloc(bufferSize, byte));
  const isWhole = ({ frameId, height, rotation }) =>
    rotation === frameId &&
    height === 2 + (frameId % 60) * 2 &&
    buffers.s.readUInt32LE(0) === frameId &&
    buffers.s.compare(filled[frameId % 256], 0, height * 240, 40, 40 + height * 240) === 0;

  let [torn, distinct, lastId] = [0, 0, -1];
  const deadline = performance.now() + 60_000;
  for (let reads = 0; reads < 100_000 || distinct < 50; reads++) {
    if (performance.now() > deadline) throw new Error(`only ${distinct} frames in ${reads} reads`);
    const [frame] = addons['rtc-client'].getVideoFrames();
    if (!frame) continue;
    if (!isWhole(frame) || frame.frameId < lastId) torn++;
    if (frame.frameId !== lastId) distinct++;
    lastId = frame.frameId;
  }
  return torn;
}

for (const [bufferNumber, mode] of [
  [1, 'plain'],
  [3, 'scrambled'],
]) {
  test(`returns no torn frame from a writer at full speed: ${bufferNumber} buffer(s), ${mode}`, async (t) => {
    const { host, update } = await startReader(t);
    // The size is odd, so that the later headers are not aligned.
    const diff = describeRegion('s', { bufferSize: 28_841, bufferNumber });
    const writer = spawn(binPath('frame-writer'), [diff.path, diff.bufferSize, bufferNumber, mode]);
    const closed = once(writer, 'close');
    cleanUp(t, () => writer.stdin.end() && closed);

    await update(ADD, { ...diff, length: diff.bufferSize });
    assert.equal(await host.run(countTornFrames, diff.bufferSize), 0);
  });
}

test('logs under the name it is given, and remembers the process title', async (t) => {
  const host = startHost(t);
  const client = await host.load('rtc-client');
  assert.equal(await client.initNativeLogger('', host.home, 0), -1);
  await waitFor(() => host.stdout.includes('initNativeLogger failed\n'));

  await client.setConfig('gallery');
  assert.equal(await client.initNativeLogger('view', host.home, 0), 0);
  for (const level of [2, 3, 4, 7]) assert.equal(await client.nativeLog(level, `{} at ${level}`), 0);
  assert.deepEqual(readLogs(host.home, /^halvoran-view/).match(/\w - \[view\]: .*/g), [
    'I - [view]: initClient - id: gallery',
    'I - [view]: {} at 2',
    'W - [view]: {} at 3',
    'E - [view]: {} at 4',
    'I - [view]: {} at 7',
  ]);
  assert.match(readLogs(host.home, /^halvoran-RTC_CLIENT/), new RegExp(`process id:${host.pid}\n`));

  assert.equal(await client.getProcessTitle(), '');
  assert.equal(await client.setProcessTitle('Gallery'), 0);
  assert.equal(await client.getProcessTitle(), 'Gallery');
  assert.equal(fs.readFileSync(`/proc/${host.pid}/comm`, 'utf8'), 'Gallery\n');
});
