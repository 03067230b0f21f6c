'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { setTimeout: sleep } = require('node:timers/promises');
const { readLogs } = require('../../../tests/support/files');
const { startHost } = require('../../../tests/support/host');
const { capturePath, floats, keyEvent, mouseEvent, record, words } = require('./capture');

async function setUp(t, options = {}) {
  const host = startHost(t, options);
  const addon = await host.load('remotecontrol');
  await addon.CreateClient(0, host.home);
  return { host, addon, file: capturePath(host.home) };
}

test('the capture file has its exact bytes, with a clock for each type of record', async (t) => {
  const { addon, file } = await setUp(t);
  await addon.StartClient(100, 50, 800, 600);
  const start = Date.now();
  await addon.HandleKeyEvent({ ...keyEvent(65.9, true), lock_states: 2 ** 32 + 5, num_lock_state: true });
  await sleep(60);
  await addon.HandleMouseEvent({
    ...{ x: 2 ** 32 + 500, y: 400, type: 8, button: 2, delta_x: -3, delta_y: 4 },
    ...{ wheel_delta_x: 0.5, wheel_delta_y: -2.9, wheel_ticks_x: 1, wheel_ticks_y: 2 },
  });
  await addon.HandleKeyEvent({ ...keyEvent(65, false), caps_lock_state: true });
  await addon.StopClient();

  const bytes = fs.readFileSync(file);
  const delay = bytes.readInt32LE(28 + 60 + 4);
  assert.ok(delay >= 50 && delay <= Date.now() - start, `a delay of ${delay}`);
  assert.deepEqual(
    bytes,
    Buffer.concat([
      record(1, words(65, 5, 0x010001)),
      record(2, Buffer.concat([words(400, 350, 3, 8, 1), floats(0.5, -2.9, 1, 2), words(-3, 4)])),
      record(1, words(65, 0, 0x000100), { delay }),
    ]),
  );
});

test('only a mouse event on the viewport is recorded, even if the process exits without a stop', async (t) => {
  const { host, addon, file } = await setUp(t);
  const cases = [
    // The event, and the record's x, y, button, type and pressed.
    [{ x: 100, y: 50, button: 0, type: 1 }, [0, 0, 1, 1, 1]],
    [{ x: 900, y: 650, button: 1, type: 9 }, [800, 600, 2, 9, 1]],
    [{ x: 99, y: 300 }],
    [{ x: 901, y: 300 }],
    [{ x: 500, y: 49 }],
    [{ x: 500, y: 651 }],
    [{ x: -(2 ** 31), y: 300 }],
    [{ x: 101, y: 51, button: 7, type: 2 }, [1, 1, 1, 2, 0]],
    [{ x: 101, y: 51, button: -1, type: -1 }, [1, 1, 1, -1, 0]],
  ];
  await addon.StartClient(100, 50, 800, 600);
  for (const [event] of cases) assert.equal(await addon.HandleMouseEvent(mouseEvent(event)), 0);
  await assert.rejects(addon.HandleKeyEvent({ ...keyEvent(65, true), num_lock_state: 1 }), /Boolean needed/);
  await host.exit();

  const bytes = fs.readFileSync(file);
  const recorded = cases.map(([, fields]) => fields).filter(Boolean);
  assert.equal(bytes.length, 60 * recorded.length);
  recorded.forEach((fields, i) =>
    assert.deepEqual(bytes.subarray(60 * i + 16, 60 * i + 36), words(...fields)),
  );
  assert.equal(readLogs(host.home).match(/Drop mouse event outside viewport area/g).length, 5);
});

test('each start makes a new private file, and never writes through a link', async (t) => {
  const { host, addon, file } = await setUp(t);
  const target = path.join(host.home, 'target');
  for (const leaveBehind of [
    () => fs.writeFileSync(file, 'an older capture', { mode: 0o666 }),
    () => fs.symlinkSync(target, file),
  ]) {
    leaveBehind();
    assert.equal(await addon.StartClient(0, 0, 10, 10), 0);
    await addon.HandleKeyEvent(keyEvent(65, true));
    await addon.DestroyClient();
    assert.equal(await addon.StartClient(0, 0, 10, 10), 3);
    assert.equal(await addon.StopClient(), 0);
    assert.equal(await addon.HandleKeyEvent(keyEvent(65, false)), 0);

    const { mode, size } = fs.lstatSync(file);
    assert.deepEqual({ mode, size }, { mode: fs.constants.S_IFREG | 0o600, size: 28 });
    fs.rmSync(file);
  }
  assert.ok(!fs.existsSync(target));
});

test('a client whose file cannot be created stays stopped', async (t) => {
  const { host, addon, file } = await setUp(t);
  fs.mkdirSync(file);
  assert.equal(await addon.StartClient(0, 0, 10, 10), 4);
  assert.equal(await addon.StopClient(), 4);
  assert.match(readLogs(host.home), /File open failed[^]*Client not started yet/);
  fs.rmdirSync(file);
  assert.equal(await addon.StartClient(0, 0, 10, 10), 0);
});

test('each capture starts its clocks afresh', async (t) => {
  const { addon, file } = await setUp(t);
  for (const pause of [0, 40]) {
    await sleep(pause);
    assert.equal(await addon.StartClient(0, 0, 10, 10), 0);
    await addon.HandleKeyEvent(keyEvent(65, true));
    await addon.HandleMouseEvent(mouseEvent({ x: 1, y: 1 }));
    assert.equal(await addon.StopClient(), 0);
  }
  const bytes = fs.readFileSync(file);
  assert.deepEqual([bytes.readInt32LE(4), bytes.readInt32LE(28 + 4)], [0, 0]);
});

test('a capture that cannot be written out whole is reported at the stop', async (t) => {
  // A file size limit fails the writes as a full disk does.
  const { host, addon } = await setUp(t, { wrapper: ['prlimit', '--fsize=4096', '--'] });
  await host.run(() => void process.on('SIGXFSZ', () => {}));
  assert.equal(await addon.StartClient(0, 0, 10, 10), 0);
  for (let i = 0; i < 400; ++i) await addon.HandleKeyEvent(keyEvent(65, i % 2 === 0));
  assert.equal(await addon.StopClient(), 7);
  assert.match(readLogs(host.home), /File write failed/);
  assert.equal(await addon.StartClient(0, 0, 10, 10), 0);
  assert.equal(await addon.StopClient(), 0);
});
