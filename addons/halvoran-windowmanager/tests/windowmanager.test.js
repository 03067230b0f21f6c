'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { startDesktop } = require('../../../tests/support/desktop');
const { readLogs, tempDir } = require('../../../tests/support/files');
const { startHost } = require('../../../tests/support/host');
const { waitFor } = require('../../../tests/support/wait');

const [RED, GREEN, BLUE, YELLOW] = ['ff0000', '00ff00', '0000ff', 'ffff00'];

async function start(t, options) {
  const desktop = await startDesktop(t, options);
  const host = startHost(t, { env: desktop.env });
  const manager = await host.load('windowmanager');
  assert.equal(await manager.init(host.home, 0), 0);
  const property = (window, name) => desktop.run('xprop', '-id', window.id, name);
  return {
    desktop,
    host,
    manager,
    property,
    /** By default all windows lie on one another, around (200, 200). */
    open: (color, setup) =>
      desktop.openWindow({ geometry: [100, 100, 200, 200], color, title: color, ...setup }),
    sees: (color, x = 200, y = 200) =>
      waitFor(async () => (await desktop.pixel(x, y)) === color, `${color} at ${x}, ${y}`),
    hasStates: (window, ...states) =>
      waitFor(async () => {
        const actual = (await property(window, '_NET_WM_STATE')).match(/(?<=_NET_WM_STATE_)\w+/g) ?? [];
        return actual.sort().join() === states.join();
      }, `the states [${states}]`),
    activate: (window) => desktop.xdotool('windowactivate', '--sync', window.id),
  };
}

test("kiosk mode covers the window's display above all else, and its size outlasts it", async (t) => {
  const { desktop, host, manager, open, sees, hasStates, activate, property } = await start(t);
  await desktop.setMonitor('left', [0, 0, 400, 600], { primary: true });
  await desktop.setMonitor('right', [400, 0, 400, 600]);
  const kiosk = await open(RED, { geometry: [350, 100, 200, 200] });
  const other = await open(GREEN, { geometry: [500, 100, 200, 200] });
  const dock = await open(BLUE, { geometry: [400, 570, 400, 30], type: 'DOCK' });

  assert.equal(await manager.setWinKiosk(kiosk.handle), 0);
  await sees(RED, 400, 0);
  await sees(RED, 799, 599);
  assert.notEqual(await desktop.pixel(399, 200), RED);
  await dock.close();
  await activate(other);
  assert.equal(await desktop.pixel(600, 200), RED);

  assert.equal(await manager.cancelWinKiosk(kiosk.handle), 0);
  await hasStates(kiosk);
  await other.send('raise');
  await sees(GREEN, 600, 200);
  await sees(RED, 405, 40);
  await sees(RED, 795, 590);
  assert.match(await property(kiosk, '_MOTIF_WM_HINTS'), /= 0x1, 0x6,/, 'it may only be moved and resized');

  assert.match(
    readLogs(host.home),
    /height is 600, width is 400\n.*The window title is ff0000 and return Success/,
  );
  await manager.events.next('LOG', (_, text) => text === '[HALVORAN NATIVE]apiName:setWinKiosk ');
});

test('a window without a title answers 1 but is styled, even before it is shown', async (t) => {
  const { desktop, manager, sees, hasStates, property } = await start(t);
  const window = await desktop.openWindow({ color: RED, show: false });
  assert.equal(await manager.setWinTopOnFullscreen(window.handle), 0);
  assert.equal(await manager.setWinKiosk(window.handle), 1);
  await window.send('show');
  await sees(RED, 799, 0);
  await hasStates(window, 'ABOVE', 'FULLSCREEN');
  assert.match(await property(window, '_NET_WM_DESKTOP'), /= 4294967295$/);
});

test('a window stays on top of present and later full-screen windows, on every desktop', async (t) => {
  const { desktop, manager, open, sees, hasStates, activate } = await start(t);
  const present = async (color) => {
    const slides = await open(color);
    await slides.send('state', 'add', 'FULLSCREEN');
    await sees(color, 0, 0);
    return slides;
  };
  const panel = await open(RED);
  const first = await present(GREEN);
  await sees(GREEN);
  assert.equal(await manager.setWinTopOnFullscreen(panel.handle), 0);
  await sees(RED);
  assert.notEqual(await desktop.pixel(300, 200), RED, 'it keeps its frame');

  await first.send('minimize');
  await hasStates(first, 'FULLSCREEN', 'HIDDEN');
  await sees(RED);

  await desktop.xdotool('set_desktop', 1);
  const second = await present(BLUE);
  await sees(RED);

  assert.equal(await manager.cancelWinTopOnFullscreen(panel.handle), 0);
  await activate(second);
  await sees(BLUE);
  await hasStates(panel);
  assert.equal(await desktop.xdotool('get_desktop_for_window', panel.id), '1');
});

test('cancelling one mode leaves the window as high as the other needs it, however fast', async (t) => {
  const { host, open, hasStates } = await start(t);
  const [kiosk, top] = ['WinKiosk', 'WinTopOnFullscreen'];
  const cases = [
    [[`set${kiosk}`, `set${top}`, `cancel${kiosk}`], 'ABOVE'],
    [[`set${kiosk}`, `set${top}`, `cancel${kiosk}`, `cancel${top}`]],
    [[`set${top}`, `set${kiosk}`, `cancel${top}`], 'ABOVE', 'FULLSCREEN'],
    [[`set${top}`, `set${top}`, `cancel${top}`]],
    [[`set${kiosk}`, `cancel${kiosk}`, `set${top}`, `cancel${top}`]],
  ];
  for (const [calls, ...states] of cases) {
    const window = await open(RED);
    await host.run(
      ({ windowmanager }, calls, handle) => calls.forEach((call) => windowmanager[call](handle)),
      calls,
      window.handle,
    );
    await hasStates(window, ...states);
  }
});

test('a window is ordered directly above its owner', async (t) => {
  const { desktop, manager, open, sees } = await start(t);
  const [own, a, b, c] = [await open(RED), await open(GREEN), await open(BLUE), await open(YELLOW)];
  const cases = [
    [b.id, [a, b, own, c]],
    [a.id, [a, own, b, c]],
    [0, [a, b, c, own]],
  ];
  for (const [owner, backToFront] of cases) {
    assert.equal(await manager.setWindowOwner(own.handle, owner), 0);
    const expected = backToFront.map(({ id }) => `0x${id.toString(16)}`).join(', ');
    await waitFor(async () =>
      (await desktop.run('xprop', '-root', '_NET_CLIENT_LIST_STACKING')).endsWith(expected),
    );
  }
  assert.equal(await manager.cancelWindowOwner(own.handle), 0);
  await sees(RED);
});

test('the cursor shows again only when each hide has had its show', async (t) => {
  // Unlike a screenshot, the server's frame buffer has the cursor in it.
  const folder = tempDir(t);
  const { desktop, manager, open } = await start(t, { serverOptions: ['-fbdir', folder] });
  const cursorRow = Buffer.from('56341200'.repeat(8), 'hex');
  const isShown = () => fs.readFileSync(path.join(folder, 'Xvfb_screen0')).includes(cursorRow);
  await open(RED, { cursor: [16, 0, '123456'] });
  await desktop.xdotool('mousemove', 200, 200);
  await waitFor(isShown);

  for (const show of [true, false, false, true]) assert.equal(await manager.showCursor(show), 0);
  await desktop.xdotool('mousemove', '--sync', 210, 210);
  assert.equal(isShown(), false);
  await manager.showCursor(true);
  await waitFor(isShown);
});

test('a handle that is short or names no window gives an error, as any does without a display', async (t) => {
  const { manager, open } = await start(t);
  const headless = await startHost(t).load('windowmanager');
  const [window, closed] = [await open(RED), await open(GREEN)];
  await closed.close();
  await waitFor(async () => (await manager.cancelWinKiosk(closed.handle)) === 1);
  const tooLarge = Buffer.from(window.handle).fill(1, 4);

  const calls = ['setWinKiosk', 'cancelWinKiosk', 'setWinTopOnFullscreen', 'cancelWinTopOnFullscreen'];
  calls.push('setWindowOwner', 'cancelWindowOwner', 'setWinTool');
  const noHandle = [1, 1, 2, 2, 2, 2, 0];
  const noWindow = [1, 1, 3, 3, 3, 0, 0];
  const cases = [
    [manager, Buffer.alloc(0), noHandle],
    [manager, window.handle.subarray(0, 7), noHandle],
    [manager, Buffer.alloc(8), noHandle],
    [manager, closed.handle, noWindow],
    [manager, tooLarge, noWindow],
    [headless, window.handle, noWindow],
  ];
  for (const [addon, handle, expected] of cases) {
    assert.deepEqual(await Promise.all(calls.map((call) => addon[call](handle, window.id))), expected);
  }
  assert.equal(await headless.showCursor(false), 0);
});
