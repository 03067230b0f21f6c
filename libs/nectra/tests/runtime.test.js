'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { startHost } = require('../../../tests/support/host');
const { binPath } = require('../../../tests/support/paths');
const { readLogs } = require('../../../tests/support/files');
const { waitFor } = require('../../../tests/support/wait');

const PROBE = binPath('runtime-probe.node');

async function startProbe(t, events = ['NUMBER', 'OTHER', 'LOG', 'THROW_ERROR']) {
  const host = startHost(t, { nodeOptions: ['--expose-gc'] });
  return { host, probe: await host.load(PROBE, events) };
}

test('values survive the way to native code and back', async (t) => {
  const { probe } = await startProbe(t);
  const shape = { name: 'é', colour: 7, points: [{ x: 1, y: 0.5 }], bytes: Buffer.from('ab') };
  const smallest = -(2 ** 63);
  for (const [method, given, expected = given] of [
    ['echoString', 'a\0😀'],
    ['echoBoolean', false],
    ['echoDouble', -0.25],
    ['echoInteger', 2.9, 2],
    ['echoInteger', -2.9, -2],
    ['echoInteger', NaN, smallest],
    ['echoInteger', 1e300, smallest],
    ['echoInteger', 2 ** 63, smallest],
    ['echoUnsigned', 2.9, 2],
    ['echoUnsigned', -1, 2 ** 64],
    ['echoUnsigned', NaN, 2 ** 63],
    ['echoEnumeration', 2 ** 32 + 1, 1],
    ['echoEnumeration', -1],
    ['echoBuffer', Buffer.alloc(0)],
    ['echoList', []],
    ['echoRecord', { extra: 1, ...shape }, shape],
    ['echoLabelled', { label: 'a' }, { label: 'set a' }],
    ['idMap', 'ignored', { 12: 'twelve' }],
  ]) {
    assert.deepEqual(await probe[method](given), expected, `${method}(${given})`);
  }
  assert.deepEqual(Object.keys(await probe.echoRecord(shape)), Object.keys(shape));
});

test('a bad argument throws the first TypeError and the function does not run', async (t) => {
  const { host, probe } = await startProbe(t);
  for (const [method, args, needed] of [
    ['echoInteger', ['1'], 'integer'],
    ['echoUnsigned', [null], 'integer'],
    ['echoDouble', [true], 'number'],
    ['echoEnumeration', [], 'number'],
    ['echoBuffer', [[1, 2]], 'Buffer'],
    ['echoList', ['ab'], 'Array'],
    ['echoList', [['a', 1, null]], 'string'],
    ['echoRecord', [5], 'string'],
    ['echoLabelled', [{ label: 1 }], 'string'],
    ['echoRecord', [{ name: '', colour: 0, points: [{ y: 0 }] }], 'integer'],
    ['count', [1, 1], 'string'],
    ['count', ['', 0], 'Boolean'],
  ]) {
    const message = `Wrong type of arguments, ${needed} needed`;
    await assert.rejects(probe[method](...args), { name: 'TypeError', message });
  }
  await assert.rejects(probe.echoRecord(null), { name: 'TypeError' });
  assert.equal(await probe.count('', true), 1);

  for (const args of [[], ['NUMBER'], ['NUMBER', 'text'], [1, null]]) {
    const message = 'Wrong parameters type when adding listeners';
    await assert.rejects(probe.on(...args), { name: 'TypeError', message });
  }
  const throwingGetter = (addons) =>
    addons['runtime-probe'].echoRecord({
      get name() {
        throw new RangeError('from a getter');
      },
    });
  await assert.rejects(host.run(throwingGetter), { name: 'RangeError' });
});

test('events of many threads all arrive, each thread’s in order', async (t) => {
  const { probe } = await startProbe(t);
  await probe.emitFromThreads(4, 500);
  await waitFor(() => probe.events.all('NUMBER').length === 2000);
  for (const source of [0, 1, 2, 3]) {
    const values = probe.events.all('NUMBER').flatMap(([from, value]) => (from === source ? [value] : []));
    assert.deepEqual(values, [...Array(500).keys()]);
  }
});

test('a tick delivers what was queued before it, then runs the loop listeners', async (t) => {
  const { host } = await startProbe(t, []);
  const seen = await host.run(async ({ 'runtime-probe': probe }) => {
    const stats = [probe.getSchedulerStats()];
    const ids = [probe.addLoopListener('a'), probe.addLoopListener('b')];
    const trace = await new Promise((resolve) => {
      probe.on('NUMBER', () => probe.trace('replaced'));
      probe.on('NUMBER', function (_, value) {
        probe.trace(`${value}${this === globalThis ? '' : '?'}`);
        if (value === 1) probe.emitNumber(3);
        if (value === 2) stats.push(probe.getSchedulerStats());
        if (value === 3) resolve(probe.trace(''));
      });
      probe.emitNumber(1);
      probe.emitOther();
      probe.emitNumber(2);
    });
    return { stats, ids, trace };
  });

  assert.deepEqual(seen.ids, [1, 2]);
  assert.equal(seen.trace, '12ab3');
  const [before, during] = seen.stats;
  const counters = (stats) => [
    stats.pendingCallbackNum,
    stats.consumedCallbackNum,
    stats.totalRecievedCallbackNum,
    stats.runningCallbackNum,
    stats.runningCallbacksStr,
  ];
  assert.deepEqual(counters(before), [0, 0, 0, 0, '']);
  assert.deepEqual(counters(during), [1, 2, 4, 1, 'NUMBER:1,OTHER:2,NUMBER:3,']);
  assert.ok(((during.uvTimestamp - during.uvStartTime) | 0) >= 200, 'the first tick waits 200 ms');
});

test('a promise resolved inside a listener continues before its tick is over', async (t) => {
  const { host } = await startProbe(t, []);
  const trace = await host.run(async ({ 'runtime-probe': probe }) => {
    probe.addLoopListener('end of tick');
    probe.emitOther();
    await new Promise((resolve) => probe.on('OTHER', resolve));
    return probe.trace('continued');
  });
  assert.equal(trace, 'continued');
});

test('what a listener throws comes back as THROW_ERROR and delivery goes on', async (t) => {
  const { host, probe } = await startProbe(t);
  await host.run(({ 'runtime-probe': addon }) => {
    const hostile = {
      get stack() {
        throw 1;
      },
    };
    const thrown = [new Error('boom'), 'text', null, { stack: 5 }, hostile];
    addon.on('NUMBER', (_, index) => {
      throw thrown[index];
    });
    thrown.forEach((_, index) => addon.emitNumber(index));
    addon.emitOther();
  });
  await waitFor(() => probe.events.all('THROW_ERROR').length === 5);
  const [first, ...rest] = probe.events.all('THROW_ERROR');
  assert.equal(probe.events.log[0].event, 'OTHER');
  assert.match(first.join('|'), /^\|Error: boom\n +at /);
  assert.deepEqual(rest, Array(4).fill(['', '']));
  assert.doesNotMatch(host.stderr, /boom/);
});

test('what a listener throws while nothing listens for THROW_ERROR goes to standard error and the log', async (t) => {
  const { host, probe } = await startProbe(t, ['OTHER']);
  assert.equal(await probe.startLog(host.home), 0);
  await host.run(({ 'runtime-probe': addon }) => {
    const thrown = [new Error('unheard 0'), new Error('unheard 1'), 'text', Symbol('s'), Object.create(null)];
    addon.on('NUMBER', (_, index) => {
      throw thrown[index];
    });
    thrown.forEach((_, index) => addon.emitNumber(index));
    addon.emitOther();
  });
  await probe.events.next('OTHER');
  const said = 'A listener of "NUMBER" threw, and nothing listens for "THROW_ERROR": ';
  const last = `${said}an object that cannot be shown as text\n`;
  await waitFor(() => host.stderr.includes(last));
  await waitFor(() => readLogs(host.home).includes(last));
  // The log keeps each line whole, so the stack's line feeds are escaped there.
  for (const [text, lineFeed] of [
    [host.stderr, '\n'],
    [readLogs(host.home), '\\\\x0A'],
  ]) {
    const stack = new RegExp(`${said}Error: unheard \\d${lineFeed} +at `, 'g');
    assert.equal(text.match(stack)?.length, 2, text);
    for (const value of ['text', 'Symbol(s)']) assert.ok(text.includes(`${said}${value}\n`), text);
  }
  assert.match(readLogs(host.home), /E - \[PROBE\]: A listener of "NUMBER" threw, .*: Error: unheard 1/);
});

test('events beyond what the outbox holds are dropped, counted in the log, and later ones come', async (t) => {
  const { host, probe } = await startProbe(t, ['OTHER']);
  assert.equal(await probe.startLog(host.home), 0);
  const capacity = 2 ** 20;
  await probe.emitFromThreads(1, capacity + 10); // the JavaScript thread takes none of them meanwhile
  await waitFor(() =>
    readLogs(host.home).includes(`event queue full: 10 events dropped, at most ${capacity} wait`),
  );
  assert.equal((await probe.getSchedulerStats()).totalRecievedCallbackNum, capacity);
  await probe.emitOther();
  await probe.events.next('OTHER');
});

test('the tick follows a new interval, and 0 does not stop it', async (t) => {
  const { probe } = await startProbe(t);
  await probe.setTimerRepeat(0);
  await waitFor(async () => {
    const { lastTimerInterval } = await probe.getSchedulerStats();
    return lastTimerInterval > 0 && lastTimerInterval < 40;
  });
});

test('API reports arrive as LOG, with the token shortened in production', async (t) => {
  const { probe } = await startProbe(t);
  for (const [production, key, shown] of [
    [false, 'token', 'abcdef'],
    [true, 'token', 'ab'],
    [true, 'Token', 'abcdef'],
  ]) {
    await probe.report(production, key, 'abcdef');
    const text = `[HALVORAN NATIVE]apiName:report ${key}:${shown} `;
    assert.deepEqual(await probe.events.next('LOG'), ['warning', text]);
  }
});

test('a retained Buffer outlives its last reference, and is empty once transferred', async (t) => {
  const { host } = await startProbe(t);
  const seen = await host.run(async ({ 'runtime-probe': probe }) => {
    const weak = new WeakRef(Buffer.alloc(3, 'x'));
    probe.retain(weak.deref());
    await new Promise(setImmediate);
    gc();
    const kept = probe.retainedText();
    structuredClone(weak.deref().buffer, { transfer: [weak.deref().buffer] });
    return [kept, probe.retainedText()];
  });
  assert.deepEqual(seen, ['xxx', '']);
});

test('a worker thread is refused and leaves the main thread’s addon alone', async (t) => {
  const { host, probe } = await startProbe(t);
  const message = await host.run(async (_, file) => {
    const worker = new (require('node:worker_threads').Worker)(`require(${JSON.stringify(file)})`, {
      eval: true,
    });
    const [error] = await require('node:events').once(worker, 'error');
    return error.message;
  }, PROBE);
  assert.match(message, /main thread/);
  await probe.emitOther();
  await probe.events.next('OTHER');
});

test('a declared export reports its call, logs its entry and exit, and fixes up its result', async (t) => {
  const { host, probe } = await startProbe(t);
  assert.equal(await probe.startLog(host.home), 0);
  assert.equal(await probe.add('é x', 2 ** 32 + 5, 3, true), 5);
  assert.equal(await probe.addTwice('unreported', -1, 0, false), '8');
  assert.equal(await probe.countQuietly('', true), 1);
  assert.equal(await probe.reset(), 0);
  await assert.rejects(probe.add('', 1, 0, 'yes'), { name: 'TypeError' });
  assert.equal(await probe.add('', 1, 0, false), 1, 'neither a refused call nor reset counted');

  await waitFor(() => probe.events.all('LOG').length === 3);
  assert.deepEqual(probe.events.all('LOG'), [
    ['info', '[HALVORAN NATIVE]apiName:add label:é x amount:5 colour:3 flag:on '],
    ['info', '[HALVORAN NATIVE]apiName:twice amount:-1 '],
    ['info', '[HALVORAN NATIVE]apiName:add label: amount:1 colour:0 flag:off '],
  ]);
  assert.match(readLogs(host.home), /\[PROBE\]: entry the reset\n.*\[PROBE\]: exit the reset, cost : \d+\n/);
});
