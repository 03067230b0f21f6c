'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { startDesktop } = require('../../../tests/support/desktop');
const { readLogs, tempDir } = require('../../../tests/support/files');
const { startHost } = require('../../../tests/support/host');
const { addonPath, dist } = require('../../../tests/support/paths');
const { waitFor } = require('../../../tests/support/wait');

const EVENT = 'ON_TIPS_WINDOW_CALLBACK';
const [LINK_CLICKED, CLOSED] = [0, 1];
const [DESKTOP, BACKGROUND, DIVIDER, TEXT, BLUE] = ['00ff00', '2a2e33', '43474b', 'f5f6f8', '3e6afc'];
const AREA = { x: 100, y: 50, width: 600, height: 400 };
const FOREVER = 2 ** 31 - 1;

/** The smallest rectangle around the points of `area` for which `accept(x, y)` holds. */
function boundsOf(area, accept) {
  let [left, top, right, bottom] = [Infinity, Infinity, -1, -1];
  for (let y = area.y; y < area.y + area.height; ++y) {
    for (let x = area.x; x < area.x + area.width; ++x) {
      if (!accept(x, y)) continue;
      [left, top, right, bottom] = [Math.min(left, x), Math.min(top, y), Math.max(right, x), y];
    }
  }
  return right < 0 ? null : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
}

const colorIn = (screen, area, color) => boundsOf(area, (x, y) => screen.at(x, y) === color);
const centerOf = ({ x, y, width, height }) => [x + (width >> 1), y + (height >> 1)];
const textOf = ({ x, y, width, height }) => ({
  x: x + 44,
  y: y + 14,
  width: width - 109,
  height: height - 28,
});
const iconOf = ({ x, y }) => ({ x: x + 16, y: y + 14, width: 16, height: 16 });
const buttonOf = ({ x, y, width, height }) => ({
  x: x + width - 36,
  y: y + ((height - 20) >> 1),
  width: 20,
  height: 20,
});

async function start(t, addon = addonPath('widget')) {
  const desktop = await startDesktop(t);
  await desktop.send('background', DESKTOP);
  const host = startHost(t, { env: desktop.env });
  const widget = await host.load(addon, [EVENT]);
  assert.equal(await widget.initSDK(host.home, 0), 0);
  return {
    desktop,
    host,
    widget,
    show: (text, timeoutMs = FOREVER, area = AREA) => widget.createTipWindow(area, text, timeoutMs, 0),
    /** The frames of the tips that are on the screen, from top to bottom. */
    async frames() {
      const tree = await desktop.run('xwininfo', '-root', '-children');
      return [...tree.matchAll(/(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/g)]
        .map(([, width, height, x, y]) => ({ x: +x, y: +y, width: +width, height: +height }))
        .filter(({ width, height }) => width >= 109 && height > 28)
        .sort((a, b) => a.y - b.y);
    },
    click: ([x, y], button = 1) => desktop.xdotool('mousemove', x, y, 'click', button),
    drag: (from, to) =>
      desktop.xdotool('mousemove', ...from, 'mousedown', 1, 'mousemove', ...to, 'mouseup', 1),
  };
}

test('a tip is rounded and dark, with its icon, its text, a divider and its first link in blue', async (t) => {
  const { desktop, show, frames } = await start(t);
  await show('😀 █@@██@@█@@█@@');
  const [tip] = await frames();
  const screen = await desktop.screenshot();

  assert.deepEqual([tip.x, tip.y], [100 + ((600 - tip.width) >> 1), 150]);
  assert.deepEqual(colorIn(screen, AREA, BACKGROUND), tip);
  assert.deepEqual([screen.at(tip.x + 1, tip.y + 1), screen.at(tip.x + 4, tip.y + 4)], [DESKTOP, BACKGROUND]);
  const divider = { x: tip.x + tip.width - 52, y: tip.y + 8, width: 1, height: tip.height - 16 };
  assert.deepEqual(colorIn(screen, { ...tip, x: divider.x - 8, width: 16 }, DIVIDER), divider);
  assert.deepEqual(
    boundsOf({ ...iconOf(tip), x: tip.x, width: 42 }, (x, y) => screen.at(x, y) !== BACKGROUND),
    iconOf(tip),
  );

  const row = Array.from({ length: textOf(tip).width }, (_, i) =>
    screen.at(tip.x + 44 + i, centerOf(tip)[1]),
  );
  const blocks = row.map((color) => ({ [TEXT]: 't', [BLUE]: 'b' })[color] ?? '').join('');
  assert.match(blocks, /^t{8,12}b{16,24}t{16,24}$/, 'one plain block, two of the link, and two plain ones');
  assert.ok(
    row.slice(0, 16).some((color) => /^f[^f]..[0-7].|^ff..[0-7]./.test(color)),
    'the emoji is yellow',
  );
});

test('text wraps within 243 points and ends after three lines', async (t) => {
  const { widget, show, frames } = await start(t);
  const measure = async (text) => {
    const id = await show(text);
    const [tip] = await frames();
    await widget.closeTipWindow(id);
    return textOf(tip);
  };
  const { height: line } = await measure('one');
  const cases = [
    ['', 1, 0, 0],
    ['up to\0here, and no further', 1, 20, 60],
    ['words that need more than a single line of a tip', 2, 180, 243],
    ['会议即将开始请检查麦克风和摄像头是否正常工作', 2, 220, 243],
    ['a\nb\nc\nthe widest line is left out', 3, 5, 20],
    ['W'.repeat(1e6), 3, 225, 243],
  ];
  for (const [text, lines, minWidth, maxWidth] of cases) {
    const { width, height } = await measure(text);
    assert.equal(Math.round(height / line), lines, text.slice(0, 50));
    assert.ok(width >= minWidth && width <= maxWidth, `${text.slice(0, 50)} is ${width} wide`);
  }
});

test('up to three tips stack, and those below a closed one move up', async (t) => {
  const { widget, show, frames } = await start(t);
  assert.deepEqual(
    [await show('a'), await show('b\nb'), await show('c\nc\nc'), await show('d')],
    [1, 2, 3, -1],
  );
  const [a, b, c] = await frames();
  assert.deepEqual([a.y, b.y, c.y], [150, a.y + a.height + 10, b.y + b.height + 10]);

  for (const id of [0, -1, 4, 2 ** 32 + 1, 2, 2]) await widget.closeTipWindow(id);
  assert.deepEqual(await frames(), [a, { ...c, y: b.y }]);
  assert.equal(await show('d'), 4);
  await widget.closeTipWindow(1);
  assert.deepEqual(
    (await frames()).map(({ y }) => y),
    [150, 150 + c.height + 10],
  );

  await widget.events.next(EVENT, (id) => id === 1);
  assert.deepEqual(widget.events.all(EVENT), [[2, CLOSED], [1, CLOSED]]); // prettier-ignore
});

test('a tip times out, and only if it is still open', async (t) => {
  const { host, widget, show, frames } = await start(t);
  await host.run(({ widget }, area) => widget.closeTipWindow(widget.createTipWindow(area, 'a', 1, 0)), AREA);
  for (const timeoutMs of [300, -5, 2 ** 32 + 1, 2 ** 31, 1e12, Infinity, NaN]) {
    const started = performance.now();
    const id = await show('b', timeoutMs);
    await widget.events.next(EVENT, (closed) => closed === id);
    if (timeoutMs === 300) assert.ok(performance.now() - started >= 295);
  }
  assert.deepEqual(
    widget.events.all(EVENT),
    [1, 2, 3, 4, 5, 6, 7, 8].map((id) => [id, CLOSED]),
  );
  assert.deepEqual(await frames(), []);
});

test('only whole clicks on the link and on the close button report, each once', async (t) => {
  const { desktop, widget, show, frames, click, drag } = await start(t);
  const notes = await desktop.openWindow({ geometry: [100, 100, 600, 300], color: DESKTOP });
  await desktop.xdotool('windowactivate', '--sync', notes.id);
  await show('🎉🎉 plain\nand @@███@@ or @@███@@');
  const tip = (await frames()).at(-1);
  const link = centerOf(colorIn(await desktop.screenshot(), textOf(tip), BLUE));
  const button = centerOf(buttonOf(tip));

  await click([link[0], link[1] - 18]);
  await click([link[0] + 55, link[1]]);
  await click(link, 3);
  await drag(link, button);
  await drag(button, [10, 10]);
  await click(link);
  await widget.events.next(EVENT);
  assert.equal(await desktop.xdotool('getactivewindow'), `${notes.id}`, 'the focus stays where it was');

  await click(button);
  await widget.events.next(EVENT, (_, action) => action === CLOSED);
  assert.deepEqual(widget.events.all(EVENT), [[1, LINK_CLICKED], [1, CLOSED]]); // prettier-ignore
  await waitFor(async () => (await desktop.pixel(...link)) === DESKTOP);
});

test('the close button changes under the mouse, and the background drags the tip', async (t) => {
  const { desktop, show, frames, drag } = await start(t);
  await show('hover');
  const [tip] = await frames();
  const button = buttonOf(tip);
  const isLit = async () => (await desktop.pixel(button.x + 2, button.y + 10)) !== BACKGROUND;
  assert.equal(await isLit(), false);
  for (const away of [
    [button.x - 1, button.y],
    [10, 10],
  ]) {
    await desktop.xdotool('mousemove', button.x, button.y);
    await waitFor(isLit);
    await desktop.xdotool('mousemove', ...away);
    await waitFor(async () => !(await isLit()));
  }

  await drag([tip.x + 10, tip.y + 10], [60, 410]);
  await waitFor(async () => (await frames())[0].y !== tip.y);
  assert.deepEqual(await frames(), [{ ...tip, x: 50, y: 400 }]);
});

test('without its images a tip has neither icon nor close button', async (t) => {
  const folder = tempDir(t);
  for (const name of ['halvoran-widget.node', 'libostrel.so']) {
    fs.copyFileSync(path.join(dist, name), path.join(folder, name));
  }
  const { desktop, host, widget, show, frames, click } = await start(
    t,
    path.join(folder, 'halvoran-widget.node'),
  );
  await show('@@███@@');
  const [tip] = await frames();
  const screen = await desktop.screenshot();
  for (const area of [iconOf(tip), buttonOf(tip)]) {
    assert.equal(
      boundsOf(area, (x, y) => screen.at(x, y) !== BACKGROUND),
      null,
    );
  }
  await click(centerOf(buttonOf(tip)));
  await click(centerOf(textOf(tip)));
  assert.deepEqual(await widget.events.next(EVENT), [1, LINK_CLICKED]);
  assert.match(readLogs(host.home), /info image nil[^]*close image nil/);
});

test('tips close with their display, fail without one, and return with it', async (t) => {
  const { desktop, widget, show, frames } = await start(t);
  await show('far away', FOREVER, { x: 65536, y: NaN, width: -Infinity, height: 0 });
  await desktop.send('kill');
  assert.deepEqual(await widget.events.next(EVENT), [1, CLOSED]);
  assert.equal(await show('nowhere'), 0);

  await desktop.send('start');
  assert.equal(await show('back'), 3);
  assert.equal((await frames())[0].y, 150);
});
