'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const { test } = require('node:test');
const { cleanUp } = require('../../../tests/support/cleanup');
const { waitFor } = require('../../../tests/support/wait');
const { setUp } = require('./setup');

const MOUSE = 'ON_MOUSE_EVENT';
const [ENTER, LEAVE, MOVE] = [0, 1, 2];

/** The arguments of xdotool for a position relative to `rect`. */
const moveIn = (rect, x, y) => ['mousemove', rect.x + x, rect.y + y];

test('the pointer enters, moves and leaves at the very edges, and only some buttons count', async (t) => {
  const { desktop, window, addon, rect } = await setUp(t);
  await addon.registerMouseTrackingObserver(window.id, 0);
  const { width, height } = rect;

  for (const [action, ...expected] of [
    [moveIn(rect, 0, 0), [ENTER, 0, 0]],
    [moveIn(rect, width - 1, height - 1), [MOVE, width - 1, height - 1]],
    [moveIn(rect, width, 50), [LEAVE, width, 50]],
    [moveIn(rect, 50, height)],
    [moveIn(rect, 50, 60), [ENTER, 50, 60]],
    [
      ['click', 4],
      [MOVE, 50, 60],
    ],
    [
      ['mousedown', 1, ...moveIn(rect, 51, 60), 'mouseup', 1],
      [MOVE, 50, 60],
      [MOVE, 51, 60],
      [MOVE, 51, 60],
    ],
    [
      ['mousedown', 3, ...moveIn(rect, 52, 60), 'mouseup', 3],
      [MOVE, 51, 60],
      [MOVE, 52, 60],
    ],
    [['mousedown', 2, ...moveIn(rect, 53, 60), 'mouseup', 2]],
    [moveIn(rect, -1, 60), [LEAVE, -1, 60]],
  ]) {
    await desktop.xdotool(...action);
    for (const event of expected) assert.deepEqual(await addon.events.next(MOUSE), event, action.join(' '));
  }
});

test('tracking follows a moved window and misses no position of a fast pointer', async (t) => {
  const { desktop, window, addon } = await setUp(t);
  await addon.registerMouseTrackingObserver(window.id, 0);
  await addon.registerWindowEventObserver(window.id, window.pid);
  await desktop.xdotool('windowmove', window.id, 500, 400);
  const [, rect] = await addon.events.next('ON_WINDOW_EVENT_RECT_CHANGE');

  const path = Array.from({ length: 1000 }, (_, i) => [i % 200, 30 + Math.floor(i / 200)]);
  await desktop.xdotool(...path.flatMap(([x, y]) => moveIn(rect, x, y)));
  await waitFor(() => addon.events.all(MOUSE).length >= path.length);
  assert.deepEqual(
    addon.events.all(MOUSE),
    path.map((point, i) => [i === 0 ? ENTER : MOVE, ...point]),
  );
});

test('a display and a window are tracked side by side, each until it is revoked', async (t) => {
  const { desktop, addon } = await setUp(t);
  await desktop.setMonitor('right', [400, 0, 400, 600], { primary: true });
  const display = await desktop.setMonitor('left', [50, 20, 350, 580]);
  const window = await desktop.openWindow({ popup: true, geometry: [120, 130, 200, 150] });
  await addon.registerDesktopMouseTrackingObserver(display);
  await addon.registerMouseTrackingObserver(window.id, 0);

  await desktop.xdotool('mousemove', 150, 160);
  assert.deepEqual(await addon.events.next(MOUSE), [ENTER, 100, 140]);
  assert.deepEqual(await addon.events.next(MOUSE), [MOVE, 30, 30]);

  await addon.unregisterDesktopMouseTrackingObserver(display);
  await desktop.xdotool('mousemove', 500, 160);
  assert.deepEqual(await addon.events.next(MOUSE), [LEAVE, 380, 30]);

  await addon.unregisterMouseTrackingObserver(window.id);
  await addon.registerDesktopMouseTrackingObserver(display);
  await desktop.xdotool('mousemove', 150, 160, 'mousemove', 151, 160);
  assert.deepEqual(await addon.events.next(MOUSE), [MOVE, 100, 140]);
  assert.deepEqual(await addon.events.next(MOUSE), [MOVE, 101, 140]);
});

test('a move is reported although the server has nothing to tell any other program', async (t) => {
  const { desktop, addon } = await setUp(t);
  await desktop.xdotool('mousemove', 600, 500);
  await addon.registerDesktopMouseTrackingObserver(
    await desktop.setMonitor('all', [0, 0, 800, 600], { primary: true }),
  );

  // Like a real mouse, it stays connected and asks nothing.
  const mouse = spawn('xdotool', ['-'], { env: { ...process.env, ...desktop.env } });
  cleanUp(t, () => mouse.stdin.end());
  for (let step = 1; step <= 3; ++step) {
    mouse.stdin.write('mousemove_relative 1 0\n');
    assert.deepEqual((await addon.events.next(MOUSE)).slice(1), [600 + step, 500]);
  }
});

test('tracking goes on when the window server has come back', async (t) => {
  const { desktop, window, addon, rect } = await setUp(t);
  await addon.registerMouseTrackingObserver(window.id, 0);
  await desktop.send('kill');
  await desktop.send('start');
  await waitFor(async () => {
    await desktop.xdotool(...moveIn(rect, 10, 10), ...moveIn(rect, 20, 20));
    return addon.events.all(MOUSE).length > 0;
  });
});
