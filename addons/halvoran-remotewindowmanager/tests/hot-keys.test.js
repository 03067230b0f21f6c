'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { readLogs } = require('../../../tests/support/files');
const { setUp } = require('./setup');

const HOT_KEY = 'ON_HOT_KEY_EVENT';
const NONE = { ctrlKey: false, altKey: false, shiftKey: false, metaKey: false };
const CTRL = { ...NONE, ctrlKey: true };
const ALL = { ctrlKey: true, altKey: true, shiftKey: true, metaKey: true };
const A = 65;

/** The server's key codes; by their names xdotool would add modifiers of its own. */
const [KEY_A, CONTROL, SHIFT, ALT, META, RIGHT_CONTROL] = [38, 37, 50, 64, 133, 105];

test('a hot key is pressed for as long as its key and its own modifiers are down', async (t) => {
  const { desktop, window, addon } = await setUp(t);
  for (const modifiers of [CTRL, ALL, NONE])
    assert.equal(await addon.registerHotKeyObserver(modifiers, A), 0);

  for (const [action, ...expected] of [
    [
      ['keydown', RIGHT_CONTROL, KEY_A],
      [NONE, A, 1],
    ],
    [
      ['keydown', SHIFT, ALT, CONTROL],
      [CTRL, A, 1],
    ],
    [
      ['keydown', META],
      [ALL, A, 1],
    ],
    [
      ['keyup', ALT],
      [ALL, A, 0],
    ],
    [
      ['keyup', CONTROL],
      [CTRL, A, 0],
    ],
    [
      ['keyup', KEY_A],
      [NONE, A, 0],
    ],
  ]) {
    await desktop.xdotool(...action);
    for (const event of expected) assert.deepEqual(await addon.events.next(HOT_KEY), event, action.join(' '));
  }
  assert.ok(
    (await window.input()).some((line) => line.startsWith('key-down 61 ')),
    'the window gets the key too',
  );
});

test('a hot key is kept once, and the poll runs only while there is one', async (t) => {
  const { desktop, host, addon } = await setUp(t);
  await desktop.xdotool('keydown', CONTROL, KEY_A);
  for (let round = 0; round < 2; ++round) {
    await addon.registerHotKeyObserver(CTRL, A + 0.9);
    await addon.registerHotKeyObserver(CTRL, A);
    assert.deepEqual(await addon.events.next(HOT_KEY), [CTRL, A, 1]);
    await addon.unregisterHotKeyObserver(NONE, A);
    await addon.unregisterHotKeyObserver(CTRL, A);
  }
  const round = [
    'start timer to listen HotKey',
    'start to listen HotKey modifiers:ctrl/, keyCode:65',
    'stop to listen HotKey modifiers:ctrl/, keyCode:65',
    'stop timer to listen HotKey',
  ];
  assert.deepEqual(readLogs(host.home).match(/(start|stop) (timer )?to listen.*/g), [...round, ...round]);
  await assert.rejects(addon.registerHotKeyObserver({ ctrlKey: true }, A), /Boolean needed/);
});
