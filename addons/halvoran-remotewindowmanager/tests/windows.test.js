'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { readLogs } = require('../../../tests/support/files');
const { startHost } = require('../../../tests/support/host');
const { waitFor } = require('../../../tests/support/wait');
const { setUp } = require('./setup');

const RECT = 'ON_WINDOW_EVENT_RECT_CHANGE';
const STATUS = 'ON_WINDOW_STATUS_CHANGED';
const ACTIVE = 'ON_ACTIVE_STATUS_CHANGED';
const [CLOSED, CREATED, MINIMIZED, RESTORED] = [2, 3, 4, 5];
const NO_RECT = { x: 0, y: 0, width: 0, height: 0 };

test('moving, resizing, minimising, restoring and closing a window each give their event', async (t) => {
  const { desktop, window, addon, rect } = await setUp(t);
  const extents = await desktop.run('xprop', '-id', window.id, '_NET_FRAME_EXTENTS');
  const [left, right, top, bottom] = extents.match(/\d+/g).map(Number);
  assert.deepEqual(rect, {
    x: 100 - left,
    y: 100 - top,
    width: 200 + left + right,
    height: 150 + top + bottom,
  });
  await addon.registerWindowEventObserver(window.id, window.pid);

  await desktop.xdotool('windowmove', window.id, 300, 250);
  const moved = { ...rect, x: rect.x + 200, y: rect.y + 150 };
  assert.deepEqual(await addon.events.next(RECT), [window.id, moved]);
  await desktop.xdotool('windowsize', window.id, 260, 150);
  assert.deepEqual(await addon.events.next(RECT), [window.id, { ...moved, width: rect.width + 60 }]);

  await desktop.xdotool('windowminimize', window.id);
  assert.deepEqual(await addon.events.next(STATUS), [window.id, MINIMIZED]);
  await desktop.xdotool('windowactivate', window.id);
  assert.deepEqual(await addon.events.next(STATUS), [window.id, RESTORED]);

  await window.close();
  assert.deepEqual(await addon.events.next(STATUS), [window.id, CLOSED]);
  assert.equal(addon.events.all(RECT).length, 2);
  assert.deepEqual(await addon.getWindowRect(window.id), NO_RECT);
});

test('a window is followed while it is dragged, before the button is released', async (t) => {
  const { desktop, window, addon, rect } = await setUp(t);
  await addon.registerWindowEventObserver(window.id, window.pid);
  await desktop.xdotool('mousemove', rect.x + 100, rect.y + 8, 'mousedown', 1);
  await waitFor(async () => {
    await desktop.xdotool('mousemove_relative', 5, 3);
    return addon.events.all(RECT).length >= 3;
  });
});

test('the focus is reported within the application, and as it leaves and returns', async (t) => {
  const { desktop, window, addon } = await setUp(t);
  await addon.registerWindowEventObserver(window.id, window.pid);
  assert.deepEqual(await addon.events.next(ACTIVE), [window.id, true]);

  const stranger = await desktop.openWindow();
  assert.deepEqual(await addon.events.next(ACTIVE), [window.id, false]);
  await addon.activeWindow(window.id);
  assert.deepEqual(await addon.events.next(ACTIVE), [window.id, true]);

  const sibling = await desktop.openWindow({ pid: window.pid });
  assert.deepEqual(await addon.events.next(STATUS), [sibling.id, CREATED]);
  await addon.events.next(ACTIVE, (id, active) => id === sibling.id && active);
  await desktop.xdotool('windowactivate', stranger.id);
  await addon.events.next(ACTIVE, (id, active) => id === sibling.id && !active);

  await addon.activeWindow(window.id); // the application comes back with the window that it had in front
  await addon.events.next(ACTIVE, (id, active) => id === sibling.id && active);
  assert.equal(addon.events.all(STATUS).length, 1, "another program's new window is no news");
});

test('another desktop is not minimising, and a window that was put away is observed again', async (t) => {
  const { desktop, window, host, addon } = await setUp(t);
  await addon.registerWindowEventObserver(window.id, window.pid);
  const becomes = (wanted) => addon.events.next(ACTIVE, (_, active) => active === wanted);
  await becomes(true);
  await desktop.xdotool('set_desktop', 1);
  await becomes(false);
  await desktop.xdotool('windowactivate', window.id);
  await becomes(true);

  await window.send('hide'); // its only window: the application has hidden itself
  assert.deepEqual(await addon.events.next(STATUS), [window.id, CLOSED]);
  // Lines of this level are written out in the next second or with the next line of a higher one.
  await waitFor(() => readLogs(host.home).includes('window changed notify:AXApplicationHidden'));
  await window.send('show');
  assert.deepEqual(await addon.events.next(STATUS), [window.id, CREATED]);
  await window.send('minimize');
  assert.deepEqual(await addon.events.next(STATUS), [window.id, MINIMIZED]);

  await desktop.send('kill');
  assert.deepEqual(await addon.events.next(STATUS), [window.id, CLOSED]);
});

test('a window put away beside others is closed, and one made for the window is only created', async (t) => {
  const { desktop, window, host, addon } = await setUp(t);
  await addon.registerWindowEventObserver(window.id, window.pid);
  const dialog = await desktop.openWindow({ pid: window.pid, property: ['WM_TRANSIENT_FOR', window.id] });
  assert.deepEqual(await addon.events.next(STATUS), [dialog.id, CREATED]);
  await window.send('hide');
  assert.deepEqual(await addon.events.next(STATUS), [window.id, CLOSED]);

  const log = await waitFor(() => {
    const text = readLogs(host.home);
    return text.includes('window changed notify:AXUIElementDestroyed') && text;
  });
  assert.match(log, /window changed notify:AXWindowCreated[^]*window changed notify:AXCreated/);
  assert.doesNotMatch(log, /AXApplicationHidden/);
  assert.equal(addon.events.all(STATUS).length, 2);
});

test('the first registration stays until it is revoked, also one with the wrong process', async (t) => {
  const { desktop, window, addon } = await setUp(t);
  await addon.registerWindowEventObserver(window.id, window.pid + 1);
  await addon.registerWindowEventObserver(window.id, window.pid);
  await addon.unregisterWindowEventObserver(window.id);
  await addon.registerWindowEventObserver(window.id, window.pid);
  assert.deepEqual(await addon.events.next(ACTIVE), [window.id, false]);
  assert.deepEqual(await addon.events.next(ACTIVE), [window.id, true]);

  const witness = await desktop.openWindow();
  await addon.registerWindowEventObserver(witness.id, witness.pid);
  await addon.unregisterWindowEventObserver(window.id);
  await desktop.xdotool('windowmove', window.id, 300, 250, 'windowminimize', witness.id);
  await addon.events.next(STATUS);
  assert.deepEqual(addon.events.all(RECT), []);
});

test('without a display every call answers, and the log says why nothing follows', async (t) => {
  const host = startHost(t);
  const addon = await host.load('remotewindowmanager');
  assert.equal(await addon.init(host.home, 0), 0);
  assert.match((await addon.events.next('LOG'))[1], /moduleName:windowmanager.*apiName:init/);

  assert.equal(await addon.registerWindowEventObserver(7, 1), 0);
  assert.deepEqual(await addon.events.next(ACTIVE), [7, false]);
  assert.deepEqual(await addon.getWindowRect(7), NO_RECT);
  assert.equal(await addon.isWindowFullScreen(7), false);
  assert.equal(await addon.activeWindow(7), 0);
  assert.equal(await addon.registerMouseTrackingObserver(7, 0), 0);
  assert.equal(await addon.registerDesktopMouseTrackingObserver(NaN), 0);
  assert.match(
    readLogs(host.home),
    /accessibilityTrust: false[^]*runningApplicationWithProcessIdentifier fail/,
  );
});
