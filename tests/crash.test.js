// The log library, the crash dump and the crash notify addon each put a handler on the fatal signals.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { privateCrashQueue } = require('./support/crash-queue');
const { readLogs, tempDir } = require('./support/files');
const { startHost } = require('./support/host');
const { binPath } = require('./support/paths');

for (const [steps, how, signal = 'SIGSEGV'] of [
  ['log dump notify', 'plainly'],
  ['notify dump log', 'plainly'],
  ['dump notify log dump log notify dump', 'plainly'],
  ['log dump notify busy', 'while threads write to the log'],
  ['log dump notify', 'with the heap locked'],
  ['dump log notify', 'on two threads'],
  ['dump notify log', 'abort', 'SIGABRT'],
]) {
  test(`a crash (${how}) after "${steps}" leaves a crash log, flushed logs and a notice`, async (t) => {
    const queue = privateCrashQueue(t);
    const folder = tempDir(t);
    const receiver = await startHost(t, queue).load('crashnotify');
    await receiver.setClientCrashNotify(1);

    const host = startHost(t, queue);
    const probe = await host.load(binPath('crash-probe.node'));
    const sender = await host.load('crashnotify');
    const perform = {
      log: () => probe.createLogger('MAIN', folder, 0),
      dump: () => probe.installCrashHandler(folder),
      notify: () => sender.setServerCrashNotify(1),
      busy: () => probe.logOnThreads('MAIN', 4),
    };
    for (const step of steps.split(' ')) await perform[step]();

    probe.crash('MAIN', how).catch(() => {});
    assert.equal((await host.ended()).signal, signal);

    const name = `${signal}\\(${require('node:os').constants.signals[signal]}\\)`;
    const crashLog = readLogs(folder, /^halvoran-\d{14}-crash\.log$/);
    assert.match(
      crashLog,
      RegExp(`^Received fatal signal: ${name}\tPID: ${host.pid}\n\n\\*{5} SIGNAL ${name}\n`),
    );
    assert.match(crashLog, /^\tstack dump \[\d+\] {2}\S*crash-probe\.node\+0x[0-9a-f]+ \[0x[0-9a-f]+\]$/m);
    if (how !== 'on two threads') {
      assert.match(crashLog, /\n\n\tstack dump \[\d+\] {2}\S*node : v8::.*\)\+0x/);
      // node is not position-independent: a frame without a symbol has no offset, as the system's own line
      assert.match(crashLog, /^\tstack dump \[\d+\] {2}\S*node\(\) \[0x[0-9a-f]+\]$/m);
    }
    assert.match(readLogs(folder), /D - \[MAIN\]: last words\n/);
    assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true]);
  });
}

test('a fault signal sent from outside ends the process by that signal, after the crash log and the notice', async (t) => {
  const queue = privateCrashQueue(t);
  const receiver = await startHost(t, queue).load('crashnotify');
  await receiver.setClientCrashNotify(1);

  for (const signal of ['SIGSEGV', 'SIGILL', 'SIGFPE', 'SIGBUS', 'SIGABRT']) {
    const folder = tempDir(t);
    const host = startHost(t, queue);
    const probe = await host.load(binPath('crash-probe.node'));
    const sender = await host.load('crashnotify');
    await probe.createLogger('MAIN', folder, 0);
    await probe.installCrashHandler(folder);
    await sender.setServerCrashNotify(1);
    await (await host.load('echotest')).init(folder, 0); // a third deliverable with a log and crash handlers
    await probe.createLogger('SECOND', folder, 0);

    host.kill(signal);
    assert.equal((await host.ended()).signal, signal);
    if (signal === 'SIGBUS') continue; // not one of the signals that the handlers take
    const number = require('node:os').constants.signals[signal];
    assert.match(
      readLogs(folder, /-crash\.log$/),
      RegExp(`^Received fatal signal: ${signal}\\(${number}\\)`),
    );
    assert.deepEqual(await receiver.events.next('CRASH_NOTIFY'), [true], signal);
  }
});
