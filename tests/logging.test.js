// The text logs of a client: several deliverables and processes on one file, the first signal from outside, and
// log folders that another user prepared.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { initAddon } = require('./support/all-addons');
const { cleanUp } = require('./support/cleanup');
const { privateCrashQueue } = require('./support/crash-queue');
const { readLogs, tempDir } = require('./support/files');
const { startHost } = require('./support/host');
const { binPath } = require('./support/paths');
const { waitFor } = require('./support/wait');

const LINES = 8000;

test('lines of two deliverables in two processes reach one day file whole', async (t) => {
  const folder = tempDir(t);
  const hosts = [startHost(t), startHost(t)];
  for (const host of hosts) {
    for (const name of ['vireo', 'rtc-client']) {
      const addon = await host.load(name, []);
      assert.equal(await addon.initNativeLogger('shared', folder, 0), 0);
    }
  }
  const writeLines = (addons, lines, pid) => {
    for (let line = 0; line < lines; line++) {
      for (const name of ['vireo', 'rtc-client'])
        addons[name].nativeLog(1, `${name} ${pid} line ${line} done`);
    }
  };
  await Promise.all(hosts.map((host) => host.run(writeLines, LINES, host.pid)));
  await Promise.all(hosts.map((host) => host.exit(0)));

  const lines = readLogs(folder).split('\n').slice(0, -1);
  const ours = /^[\d:.]{12} - \d+ - D - \[\w+\]: \S+ \d+ line \d+ done$/;
  const broken = lines.filter(
    (line) =>
      !/^[\d:.]{12} - \d+ - [DIWEC] - \[\w+\]: /.test(line) || (/ line \d/.test(line) && !ours.test(line)),
  );
  assert.deepEqual(broken.slice(0, 3), []);
  assert.equal(lines.filter((line) => ours.test(line)).length, 4 * LINES);
});

/** A host with the addons that together put the most handlers on the signals, initialised. */
async function startClient(t) {
  const host = startHost(t, privateCrashQueue(t));
  const addons = {};
  for (const name of ['vireo', 'devicemanager', 'echotest', 'widget']) {
    addons[name] = await host.load(name, []);
    await initAddon(host, name, addons[name]);
  }
  return { host, addons };
}

for (const signal of ['SIGTERM', 'SIGINT']) {
  test(`a client with several addons flushes its logs on the first ${signal} and ends on the second`, async (t) => {
    const { host, addons } = await startClient(t);
    await addons.vireo.nativeLog(1, 'before the signal');
    host.kill(signal);
    await waitFor(() => readLogs(host.home).includes('before the signal'));
    assert.equal(await host.run(() => 'still here'), 'still here');

    host.kill(signal);
    assert.equal((await host.ended()).signal, signal);
  });
}

test("the second SIGINT reaches JavaScript's own listener, registered before init", async (t) => {
  const host = startHost(t, privateCrashQueue(t));
  await host.run(() => void process.on('SIGINT', () => console.log('heard SIGINT')));
  const devices = await host.load('devicemanager', []);
  await devices.init(host.home, 0);
  const vireo = await host.load('vireo', []);
  await initAddon(host, 'vireo', vireo);
  await vireo.nativeLog(1, 'before the signal');

  host.kill('SIGINT');
  await waitFor(() => readLogs(host.home).includes('before the signal'));
  host.kill('SIGINT');
  await waitFor(() => host.stdout.includes('heard SIGINT'));
  assert.equal(host.stdout.match(/heard SIGINT/g).length, 1);
});

const OTHER_USER = ['setpriv', '--reuid=54321', '--regid=54321', '--clear-groups'];

/** A folder that another user made under the shared temporary folder, open to everybody like /tmp. */
function othersFolder(t) {
  const folder = `${os.tmpdir()}/halvoran-others-${process.pid}-${Date.now()}`;
  execFileSync(OTHER_USER[0], [...OTHER_USER.slice(1), 'mkdir', '-m', '1777', folder]);
  cleanUp(t, () => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

/** Our own folder that everybody may add to, like /tmp itself. */
function stickyFolder(t) {
  const folder = tempDir(t);
  fs.chmodSync(folder, 0o1777);
  return folder;
}

/** Where another user points every name that the logger and the crash log of the next minute could take. */
function plantLinks(folder, target) {
  const now = Date.now();
  const stamp = (time) => new Date(time).toLocaleString('sv').replace(/\D/g, '');
  const names = [`halvoran-MAIN_${new Date(now).toLocaleDateString('sv')}.log`];
  for (let second = 0; second < 60; second++) names.push(`halvoran-${stamp(now + second * 1000)}-crash.log`);
  const script = names.map((name) => `ln -s '${target}' '${folder}/${name}'`).join('\n');
  execFileSync(OTHER_USER[0], [...OTHER_USER.slice(1), 'sh', '-c', script]);
}

for (const [kind, makeFolder, said] of [
  ["another user's folder", othersFolder, /log folder \S+ belongs to another user\n/],
  ['a shared sticky folder', stickyFolder, /log file \S+MAIN\S+ cannot be opened: /],
]) {
  test(`in ${kind}, links that another user planted change nothing of ours`, async (t) => {
    const victim = path.join(tempDir(t), 'profile');
    fs.writeFileSync(victim, 'ours\n', { mode: 0o600 });
    const folder = makeFolder(t);
    plantLinks(folder, victim);

    const host = startHost(t);
    const probe = await host.load(binPath('crash-probe.node'));
    assert.equal(await probe.createLogger('MAIN', folder, 0), -1);
    await probe.installCrashHandler(folder);
    probe.crash('MAIN', 'plainly').catch(() => {});
    assert.equal((await host.ended()).signal, 'SIGSEGV');

    assert.equal(fs.readFileSync(victim, 'utf8'), 'ours\n');
    assert.match(host.stdout, said);
    const crashLogs = readLogs(folder, /-crash\.log$/);
    assert.match(host.stderr + crashLogs, /Received fatal signal: SIGSEGV/);
  });
}

test('a log folder that another user holds is said once, however many loggers and libraries refuse it', async (t) => {
  const folder = othersFolder(t);
  const host = startHost(t, privateCrashQueue(t));
  const vireo = await host.load('vireo', []);
  await vireo.init('app', folder, 'server', true, 0);
  const devices = await host.load('devicemanager', []);
  await devices.init(folder, 1);
  assert.equal((await host.exit(0)).code, 0);
  assert.deepEqual(host.stdout.match(/.*log folder.*/g), [`log folder ${folder} belongs to another user`]);
});

/** Removes our `folder` and lets another user make one of the same name, open to everybody. */
function retakeFolder(folder) {
  fs.rmSync(folder, { recursive: true });
  execFileSync(OTHER_USER[0], [...OTHER_USER.slice(1), 'mkdir', '-m', '777', folder]);
}

/** A log folder of ours, 0700, in a folder that everybody may add to, as /tmp is. */
function ownFolderInShared(t) {
  const folder = path.join(stickyFolder(t), 'logs');
  fs.mkdirSync(folder, { mode: 0o700 });
  return folder;
}

test("a log folder removed and made again by another user receives none of the user's logs", async (t) => {
  const folder = ownFolderInShared(t);
  const host = startHost(t);
  const probe = await host.load(binPath('crash-probe.node'));
  assert.equal(await probe.createLogger('MAIN', folder, 0), 0);
  assert.equal(await probe.createLogger('REMOTE', folder, 1), 0);
  await probe.logLine('MAIN', 'before the removal');
  await probe.logLine('REMOTE', 'before the removal');
  retakeFolder(folder);

  await probe.logLine('MAIN', 'after the removal');
  await probe.logLine('REMOTE', 'after the removal');
  assert.equal((await host.exit(0)).code, 0);
  assert.deepEqual(fs.readdirSync(folder), []);
  assert.match(host.stdout + host.stderr, /log folder \S+ belongs to another user\n/);
});

test('a crash log is made only in a crash folder that is still our own', async (t) => {
  const folder = ownFolderInShared(t);
  const host = startHost(t);
  const probe = await host.load(binPath('crash-probe.node'));
  assert.equal(await probe.installCrashHandler(folder), true);
  retakeFolder(folder);

  probe.crash('MAIN', 'plainly').catch(() => {});
  assert.equal((await host.ended()).signal, 'SIGSEGV');
  assert.deepEqual(fs.readdirSync(folder), []);
  assert.match(host.stderr, /log folder \S+ belongs to another user\n/);
  assert.match(host.stderr, /Received fatal signal: SIGSEGV/);
});

test("the logs' files are the user's alone, also in a removed folder made again", async (t) => {
  const folder = ownFolderInShared(t);
  const modes = () =>
    fs.readdirSync(folder).map((name) => [name, fs.statSync(path.join(folder, name)).mode & 0o777]);
  const host = startHost(t);
  const probe = await host.load(binPath('crash-probe.node'));
  assert.equal(await probe.createLogger('MAIN', folder, 0), 0);
  assert.equal(await probe.createLogger('REMOTE', folder, 1), 0);
  await probe.logLine('MAIN', 'before the removal');
  await waitFor(() => modes().length === 2); // the day file and the client log's cache
  const before = modes();
  fs.rmSync(folder, { recursive: true });
  await probe.logLine('MAIN', 'after the removal');
  await probe.logLine('REMOTE', 'after the removal');
  assert.equal((await host.exit(0)).code, 0);
  assert.equal(fs.statSync(folder).mode & 0o777, 0o700);
  const after = modes();

  const crashing = startHost(t);
  const crashProbe = await crashing.load(binPath('crash-probe.node'));
  assert.equal(await crashProbe.installCrashHandler(folder), true);
  crashProbe.crash('MAIN', 'plainly').catch(() => {});
  assert.equal((await crashing.ended()).signal, 'SIGSEGV');
  const files = [...before, ...after, ...modes()];
  for (const pattern of [/MAIN_.*\.log$/, /REMOTE_.*\.xlog$/, /\.mmap2$/, /-crash\.log$/]) {
    assert.ok(
      files.some(([name]) => pattern.test(name)),
      `${pattern} in ${files.join()}`,
    );
  }
  assert.deepEqual(
    files.filter(([, mode]) => mode !== 0o600),
    [],
  );
});

test("a process that holds the client log's lock holds neither its writer nor the exit", async (t) => {
  const folder = tempDir(t);
  const openLog = async () => {
    const host = startHost(t);
    const probe = await host.load(binPath('crash-probe.node'));
    assert.equal(await probe.createLogger('REMOTE', folder, 1), 0);
    return { host, probe };
  };
  const first = await openLog();
  await first.probe.logLine('REMOTE', 'first');
  assert.equal((await first.host.exit(0)).code, 0);
  const [day] = fs.readdirSync(folder).filter((name) => name.endsWith('.xlog'));

  // Anybody who may open the day file may hold its lock for as long as they like: here one process, through
  // its descriptor 9, until it is killed.
  const holder = spawn('sh', [
    '-c',
    'exec 9<"$0" && flock 9 && echo locked && exec sleep 600',
    path.join(folder, day),
  ]);
  cleanUp(t, () => holder.kill('SIGKILL'));
  let said = '';
  holder.stdout.on('data', (text) => (said += text));
  await waitFor(() => said.includes('locked'));
  const held = await openLog();
  await held.probe.logLine('REMOTE', 'while the lock is held');
  const sizeBefore = fs.statSync(path.join(folder, day)).size;
  assert.equal((await held.host.exit(0)).code, 0);
  assert.equal(fs.statSync(path.join(folder, day)).size, sizeBefore);
});
