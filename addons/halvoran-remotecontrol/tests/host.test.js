'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { createHash } = require('node:crypto');
const fs = require('node:fs');
const { test } = require('node:test');
const { startDesktop } = require('../../../tests/support/desktop');
const { readLogs } = require('../../../tests/support/files');
const { startHost } = require('../../../tests/support/host');
const { waitFor } = require('../../../tests/support/wait');
const { capturePath, keyEvent, keyRecord, mouseEvent, mouseRecord, record, words } = require('./capture');

const [SHIFT, CONTROL, ALT, CAPS_LOCK, META, A, B] = [16, 17, 18, 20, 91, 65, 66];
const [DOWN, UP] = [1, 2];
const FOR_WEEKS = { delay: 2 ** 31 - 1 };

const asOtherUser = (...command) =>
  execFileSync('setpriv', ['--reuid=54321', '--regid=54321', '--clear-groups', ...command]);

/** A host on a desktop whose focus is in a window with its inside at (100, 100). */
async function setUp(t, desktop) {
  desktop ??= await startDesktop(t);
  const window = await desktop.openWindow({ geometry: [100, 100, 600, 400] });
  await desktop.xdotool('mousemove', 0, 0, 'windowactivate', '--sync', window.id);
  const host = startHost(t, { env: desktop.env });
  const addon = await host.load('remotecontrol');
  await addon.CreateClient(0, host.home);

  const ends = () => host.stdout.split('\r\n-------------- Inject Ended ---------------\r\n').length - 1;
  let replays = 0;
  let seen = 0;
  return {
    desktop,
    window,
    host,
    addon,
    write: (...records) => fs.writeFileSync(capturePath(host.home), Buffer.concat(records)),

    /** Replays the whole capture file. */
    async replay(width = 800, height = 600) {
      assert.equal(await addon.StartHost(width, height), 0);
      ++replays;
      await waitFor(() => ends() === 5 * replays);
      assert.equal(await addon.StopHost(), 0);
    },

    /** Waits for `expected`, which has to be all that the window has received since the last call. */
    async expectInput(...expected) {
      await waitFor(async () => (await window.input()).length >= seen + expected.length).catch(() => {});
      assert.deepEqual((await window.input()).slice(seen), expected);
      seen += expected.length;
    },
  };
}

/** Records in a process of its own, which shares only its home with the host. */
async function recordAsClient(t, host, viewport, events) {
  const client = await startHost(t, { env: { HOME: host.home } }).load('remotecontrol');
  await client.StartClient(...viewport);
  for (const event of events)
    await ('keycode' in event ? client.HandleKeyEvent : client.HandleMouseEvent)(event);
  await client.StopClient();
}

test('keys arrive with the modifiers that are held, and Caps Lock acts only while it is', async (t) => {
  const { host, replay, expectInput } = await setUp(t);
  const around = (modifier) => [
    keyEvent(modifier, true),
    keyEvent(A, true),
    keyEvent(A, false),
    keyEvent(modifier, false),
  ];
  const F1 = 112;
  await recordAsClient(t, host, [0, 0, 800, 600], [SHIFT, CONTROL, ALT, META, CAPS_LOCK, F1].flatMap(around));
  await replay();

  const a = (state) => [`key-down 61 ${state}`, `key-up 61 ${state}`];
  const held = (symbol, state) => [`key-down ${symbol} 0`, ...a(state), `key-up ${symbol} ${state}`];
  await expectInput(
    ...held('ffe1', 1),
    ...held('ffe3', 4),
    ...held('ffe9', 8),
    ...held('ffeb', 64),
    ...a(2),
    ...a(0),
  );
  assert.equal(readLogs(host.home).match(/!!!--- InvalidNativeKeycode ---!!!/g).length, 2);
});

test("keys arrive with the replay's modifiers alone, and leave the user's held ones held", async (t) => {
  const { desktop, window, write, replay, expectInput } = await setUp(t);
  // The user holds Shift and Control; by the server's codes, since xdotool would add modifiers to names.
  const [SHIFT_L, CONTROL_L, KEY_Q] = [50, 37, 24];
  await desktop.xdotool('keydown', SHIFT_L, CONTROL_L);
  await expectInput('key-down ffe1 0', 'key-down ffe3 1');
  const C = 67;
  write(
    ...[keyRecord(A, 1), keyRecord(A, 0)],
    ...[keyRecord(CONTROL, 1), keyRecord(C, 1), keyRecord(C, 0), keyRecord(CONTROL, 0)],
  );
  await replay();
  await desktop.xdotool('key', KEY_Q);
  await desktop.xdotool('keyup', SHIFT_L, CONTROL_L);

  // The keys that are no modifiers; the user's Shift and Control are let go around each injected key.
  await waitFor(async () => (await window.input()).some((line) => line.startsWith('key-up ffe3')));
  const keys = (await window.input()).filter((line) => !/^key-\w+ ff/.test(line));
  assert.deepEqual(keys, [
    ...['key-down 61 0', 'key-up 61 0', 'key-down 63 4', 'key-up 63 4'],
    ...['key-down 71 5', 'key-up 71 5'],
  ]);
});

test('every other key that a host knows arrives as itself', async (t) => {
  const { write, replay, expectInput } = await setUp(t);
  const code = (character) => character.charCodeAt(0);
  const keys = [
    ...[...'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 '].map((key) => [code(key), code(key.toLowerCase())]),
    ...[...';=,-./`'].map((key, i) => [186 + i, code(key)]),
    ...[..."[\\]'"].map((key, i) => [219 + i, code(key)]),
    ...[8, 9, 13, 27].map((control) => [control, 0xff00 + control]),
    ...[0, 1, 2, 3].map((arrow) => [37 + arrow, 0xff51 + arrow]),
  ];
  write(...keys.flatMap(([keycode]) => [keyRecord(keycode, 1), keyRecord(keycode, 0)]));
  await replay();
  await expectInput(
    ...keys.flatMap(([, symbol]) => ['down', 'up'].map((way) => `key-${way} ${symbol.toString(16)} 0`)),
  );
});

test('clicks, drags and scrolling arrive at the position scaled to the main display', async (t) => {
  const { desktop, host, replay, expectInput } = await setUp(t);
  await desktop.setMonitor('main', [80, 40, 720, 560], { primary: true });
  // The window's (x, y) of 30 + 103, 20 + 153 is 80 + 148, 40 + 220 on the screen: both scale by 720 / 500.
  const at = (fields) => mouseEvent({ x: 133, y: 173, ...fields });
  await recordAsClient(
    t,
    host,
    [30, 20, 500, 200],
    [
      ...[at({ type: DOWN, button: 2 }), at({ type: 8, button: 2, x: 143 }), at({ type: UP, button: 2 })],
      ...[at({ type: DOWN, button: 1 }), at({ type: UP, button: 1 }), at({ type: DOWN }), at({ type: UP })],
      ...[at({ wheel_delta_y: 240 }), at({ wheel_delta_y: -2.9 }), at({ wheel_delta_y: -100 })],
      ...[at({ wheel_delta_x: 120 }), at({ wheel_delta_x: -120 })],
    ],
  );
  await replay(500, 200);

  const here = (state) => `motion 128 160 ${state}`;
  const down = (button) => `button-down ${button} 128 160 0`;
  const up = (button) => `button-up ${button} 128 160 ${button <= 5 ? 128 << button : 0}`;
  await expectInput(
    ...[here(0), down(3), 'motion 142 160 1024', here(1024), up(3)],
    ...[here(0), down(2), here(512), up(2), here(0), down(1), here(256), up(1)],
    ...[here(0), down(5), up(5), down(5), up(5), here(0), down(4), up(4), here(0)],
    ...[here(0), down(7), up(7), here(0), down(6), up(6)],
  );
});

test('a key repeats when the viewer repeated it, and not because its release is late', async (t) => {
  const { desktop, write, replay, expectInput } = await setUp(t);
  await desktop.run('xset', 'r', 'rate', 20, 100);
  const settings = await desktop.run('xset', 'q');
  write(keyRecord(A, 1, { delay: 300 }), keyRecord(A, 1), keyRecord(A, 0));
  const start = performance.now();
  await replay();
  assert.ok(performance.now() - start >= 300);
  await expectInput('key-down 61 0', 'key-up 61 0', 'key-down 61 0', 'key-up 61 0');
  assert.equal(await desktop.run('xset', 'q'), settings);
});

for (const [name, stop] of [
  ['StopHost', async ({ addon }) => assert.equal(await addon.StopHost(), 0)],
  ['process.exit()', async ({ host }) => assert.deepEqual(await host.exit(7), { code: 7, signal: null })],
]) {
  test(`${name} cuts a long delay short and releases what is held`, async (t) => {
    const context = await setUp(t);
    const { desktop, addon, write, expectInput } = context;
    write(
      keyRecord(CAPS_LOCK, 1),
      keyRecord(SHIFT, 1),
      mouseRecord({ x: 150, y: 150, button: 3, pressed: 1 }, FOR_WEEKS),
      keyRecord(B, 1),
    );
    assert.equal(await addon.StartHost(800, 600), 0);
    await expectInput('key-down ffe1 2', 'motion 50 50 3', 'button-down 3 50 50 3');
    await addon.DestroyHost();
    assert.equal(await addon.StartHost(800, 600), 5);

    await stop(context);
    await desktop.xdotool('mousemove', 160, 160);
    await expectInput('key-up ffe1 1027', 'button-up 3 50 50 1024', 'motion 60 60 0');
  });
}

test('a replay that ends releases what it pressed, and drops what lies off the shared picture', async (t) => {
  const desktop = await startDesktop(t, { width: 1600 });
  await desktop.setMonitor('main', [0, 0, 800, 600], { primary: true });
  await desktop.setMonitor('other', [800, 0, 800, 600]);
  const { addon, host, write, expectInput } = await setUp(t, desktop);
  write(
    keyRecord(CONTROL, 1),
    mouseRecord({ x: 150, y: 150, button: 1, pressed: 1 }),
    mouseRecord({ x: 1200, y: 150, button: 1, pressed: 0 }),
  );
  assert.equal(await addon.StartHost(800, 600), 0);
  await waitFor(() => host.stdout.includes('Inject Ended'));
  await expectInput(
    ...['key-down ffe3 0', 'motion 50 50 4', 'button-down 1 50 50 4'],
    ...['key-up ffe3 260', 'button-up 1 50 50 256'],
  );
  assert.match(await desktop.xdotool('getmouselocation'), /^x:150 y:150 /);
  await desktop.xdotool('key', 'q');
  await expectInput('key-down 71 0', 'key-up 71 0');
  assert.match(readLogs(host.home), /Drop mouse event outside viewport area/);
});

test('the far edges of the picture stay on the shared display, whichever display lies beyond them', async (t) => {
  const desktop = await startDesktop(t, { width: 1600, height: 1200 });
  await desktop.setMonitor('main', [0, 0, 800, 600], { primary: true });
  const { write, replay } = await setUp(t, desktop);
  for (const beyond of [
    [800, 0, 800, 600],
    [0, 600, 800, 600],
  ]) {
    await desktop.setMonitor('other', beyond);
    for (const [viewport, at, expected] of [
      [
        [800, 600],
        [800, 300],
        [799, 300],
      ],
      [
        [800, 600],
        [400, 600],
        [400, 599],
      ],
      [
        [800, 600],
        [800, 600],
        [799, 599],
      ],
      [
        [1000, 750],
        [1000, 750],
        [799, 599],
      ],
    ]) {
      write(mouseRecord({ x: at[0], y: at[1] }));
      await replay(...viewport);
      const [x, y] = expected;
      assert.match(
        await desktop.xdotool('getmouselocation'),
        new RegExp(`^x:${x} y:${y} `),
        `${at} on ${beyond}`,
      );
    }
  }
});

test('a damaged capture file loses only its damaged records', async (t) => {
  const { host, write, replay, expectInput } = await setUp(t);
  write(
    record(3, keyRecord(B, 1)),
    record(77, keyRecord(B, 1), FOR_WEEKS),
    record(0, words()),
    keyRecord(A, 0xff, { delay: -5000, size: -1 }),
    keyRecord(A, 0),
    mouseRecord({ x: 150, y: 150, button: 0, pressed: 1, wheel: NaN }),
    mouseRecord({ x: 2 ** 31 - 1, y: -(2 ** 31), wheel: -Infinity }),
    mouseRecord({ x: 2 ** 16 + 150, y: 150 }),
    keyRecord(B, 1).subarray(0, 27),
  );
  await replay();
  await expectInput('key-down 61 0', 'key-up 61 0', 'motion 50 50 0');
  assert.deepEqual(host.stdout.match(/Wrong Message Type = .*/g), [
    'Wrong Message Type = 77',
    'Wrong Message Type = 0',
  ]);
  assert.match(readLogs(host.home), /Unsupported mouse button = 0/);

  const noise = createHash('shake256', { outputLength: 65536 }).digest();
  for (const bytes of [words(), noise, record(9, keyRecord(B, 1), { size: -16 })]) {
    write(bytes);
    await replay();
  }
  await expectInput();
});

test('a host without a file to read or without a size stays stopped', async (t) => {
  const host = startHost(t);
  const addon = await host.load('remotecontrol');
  const file = capturePath(host.home);
  const outside = `${host.home}.outside`;
  fs.writeFileSync(outside, '');
  t.after(() => fs.rmSync(outside));
  for (const [prepare, width, height] of [
    [() => {}, 800, 600],
    [() => execFileSync('mkfifo', [file]), 800, 600],
    [() => fs.symlinkSync('/dev/zero', file), 800, 600],
    [() => fs.writeFileSync(file, ''), 0, 600],
    [() => fs.writeFileSync(file, ''), 800, 2 ** 32],
    // What is replayed is typed into the user's window: only the user's own file, as the client writes it.
    [() => fs.symlinkSync(outside, file), 800, 600],
    [() => (fs.chmodSync(host.home, 0o1777), asOtherUser('sh', '-c', `: > '${file}'`)), 800, 600],
    [() => (fs.chmodSync(host.home, 0o777), fs.writeFileSync(file, '')), 800, 600],
  ]) {
    prepare();
    assert.equal(await addon.StartHost(width, height), 6, `${prepare}`);
    assert.equal(await addon.StopHost(), 6);
    fs.rmSync(file, { force: true });
    fs.chmodSync(host.home, 0o700);
  }
  fs.writeFileSync(file, '');
  assert.equal(await addon.StartHost(800, 600), 0);
  assert.equal(await addon.StopHost(), 0);
});
