// Peers that the user does not control: a made-up participant speaking the kit's own protocol, and another user of
// the machine. Whatever they do, a meeting stays within its bounds and says what it refused.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { cleanUp } = require('./support/cleanup');
const { readLogs, tempDir } = require('./support/files');
const { runtimeFolder, startHost } = require('./support/host');
const { binPath, preset } = require('./support/paths');
const { waitFor } = require('./support/wait');
const { TOKEN, openRoom } = require('./meeting/room');

const NOBODY = 65534; // whose home, /nonexistent, is not there
const OTHER_USER = ['setpriv', `--reuid=${NOBODY}`, `--regid=${NOBODY}`, '--clear-groups'];
const MIB = 1 << 20;

/** A peer of no engine in the meeting of `room`, as `kit-raw-peer` describes. `end` stops it and answers its report. */
function startRawPeer(t, room, uid, mode) {
  const env = { ...process.env, XDG_RUNTIME_DIR: runtimeFolder(t) }; // where the test's hosts meet
  const peer = spawn(binPath('kit-raw-peer'), [room.appId, 'room', uid, ...mode], { env });
  let report = '';
  peer.stdout.on('data', (text) => (report += text));
  const closed = once(peer, 'close');
  cleanUp(t, () => peer.stdin.end() && closed);
  return {
    report: () => report,
    async end() {
      peer.stdin.end();
      await closed;
      return report;
    },
  };
}

/** What `host` holds now: its resident memory and its open descriptors. */
function usage(host) {
  const status = fs.readFileSync(`/proc/${host.pid}/status`, 'utf8');
  return {
    memory: Number(/VmRSS:\s+(\d+)/.exec(status)[1]) * 1024,
    descriptors: fs.readdirSync(`/proc/${host.pid}/fd`).length,
  };
}

/** The bytes of the text logs in `folder`. */
const logBytes = (folder) =>
  fs
    .readdirSync(folder)
    .filter((name) => name.endsWith('.log'))
    .reduce((sum, name) => sum + fs.statSync(path.join(folder, name)).size, 0);

/** Holds the JavaScript thread of `host` for `ms`. */
const holdBusy = (host, ms) =>
  host.run((_, until) => {
    while (Date.now() < until);
  }, Date.now() + ms);

test('a peer who floods the meeting with announcements is dropped, and grows neither memory nor log', async (t) => {
  const room = openRoom(t);
  const ann = await room.user('ann');
  await ann.join();
  const before = usage(ann.host);
  const logBefore = logBytes(ann.host.home);

  const eve = startRawPeer(t, room, 'eve', ['flood']);
  await ann.events.next('USER_JOIN', (uid) => uid === 'eve');
  await holdBusy(ann.host, 8000);
  const during = usage(ann.host);
  const report = await eve.end();
  const eves = (event) => ann.events.all(event).filter(([uid]) => uid === 'eve').length;
  await waitFor(() => eves('USER_LEAVE') === eves('USER_JOIN'), 'the last of eve to leave');
  const after = usage(ann.host);

  const figures = {
    eve: report.trim(),
    memoryMiB: [before, during, after].map(({ memory }) => Math.round(memory / MIB)),
    events: ann.events.log.length,
    streamsAdded: ann.events.all('STREAM_ADDED').length,
    logs: ann.events.all('LOG').length,
    joins: eves('USER_JOIN'),
    logBytes: logBytes(ann.host.home) - logBefore,
  };
  t.diagnostic(JSON.stringify(figures));
  assert.match(readLogs(ann.host.home), /dropped eve for announcing faster than 1024 times a second/);
  // AddressSanitizer keeps up to 256 MiB of what was freed in quarantine before it gives any of it out again.
  const quarantine = preset === 'asan' ? 256 * MIB : 0;
  assert.ok(after.memory - before.memory < 128 * MIB + quarantine, JSON.stringify(figures));
  // Before the bounds: 400,000 streams added and 465 MB of log in 15 s.
  assert.ok(figures.streamsAdded < 8192, JSON.stringify(figures));
  assert.ok(figures.logBytes < 16 * MIB, JSON.stringify(figures));
});

test('guests beyond the participants of a meeting are refused, and leave its descriptors to it', async (t) => {
  const room = openRoom(t);
  const ann = await room.user('ann');
  await ann.join();
  const before = usage(ann.host);

  const guests = startRawPeer(t, room, 'guest', ['guests', '400']);
  await waitFor(() => guests.report().includes('guests\n'), 'the guests to call');
  await waitFor(() => ann.events.all('USER_JOIN').length === 256, 'the first 256 guests to be met');
  const during = usage(ann.host);
  t.diagnostic(JSON.stringify({ guests: guests.report().trim(), before, during }));
  // The 257th guest may be refused after the 256th has reached JavaScript.
  await waitFor(() => /refused \d+ hellos beyond 256 participants/.test(readLogs(ann.host.home)));
  assert.ok(during.descriptors - before.descriptors <= 320, JSON.stringify({ before, during }));
  await waitFor(() => /^256 guests stayed$/m.test(guests.report()), 'the other guests to be refused');
  await guests.end();
  await waitFor(() => ann.events.all('USER_LEAVE').length === 256, 'the guests to leave');
  assert.equal(ann.events.all('USER_JOIN').length, 256);
});

test('a peer who lends frames of the largest size in memory that it never wrote makes the client hold none of it', async (t) => {
  const room = openRoom(t);
  const ann = await room.user('ann');
  await ann.join();
  const before = usage(ann.host);

  const eve = startRawPeer(t, room, 'eve', ['sparse']);
  await waitFor(() => ann.events.all('SERVER_VIDEO_FRAME').length >= 20, 'frames of eve');
  const during = usage(ann.host);
  const report = await eve.end();
  const figures = {
    eve: report.trim(),
    memoryMiB: [before, during].map(({ memory }) => Math.round(memory / MIB)),
  };
  t.diagnostic(JSON.stringify(figures));
  // Before, each of the four buffers that a stream keeps mapped was read in whole: 1.5 GiB.
  assert.ok(during.memory - before.memory < 128 * MIB, JSON.stringify(figures));
});

test("frames beyond their stream's rate crowd no join or stream out of a busy JavaScript thread", async (t) => {
  const room = openRoom(t);
  const [ann, bob] = await Promise.all([room.user('ann'), room.user('bob')]);
  await ann.join();
  const eve = startRawPeer(t, room, 'eve', ['frames']);
  await ann.events.next('SERVER_VIDEO_FRAME');

  const busy = holdBusy(ann.host, 8000);
  await bob.join();
  const dan = startRawPeer(t, room, 'dan', ['sparse']);
  await busy;
  await ann.events.next('USER_JOIN', (uid) => uid === 'bob');
  await ann.events.next('STREAM_ADDED', (uid) => uid === 'dan');
  const figures = {
    eve: (await eve.end()).trim(),
    frameEvents: ann.events.all('SERVER_VIDEO_FRAME').length,
  };
  await dan.end();
  t.diagnostic(JSON.stringify(figures));
});

test('a caller who says hello again and again shuts no newcomer out', async (t) => {
  const room = openRoom(t);
  const [ann, bob] = await Promise.all([room.user('ann'), room.user('bob')]);
  await ann.join();
  const eve = startRawPeer(t, room, 'eve', ['hellos']);
  await waitFor(
    () => /refused \d+ hellos beyond/.test(readLogs(ann.host.home)),
    'the hellos of eve to be refused',
  );

  const called = performance.now();
  await bob.join();
  await ann.events.next('USER_JOIN', (uid) => uid === 'bob');
  const joinMs = Math.round(performance.now() - called);
  await bob.events.next('USER_JOIN', (uid) => uid === 'ann');
  t.diagnostic(JSON.stringify({ joinMs, eve: (await eve.end()).trim() }));
  assert.deepEqual(
    bob.events.all('USER_LEAVE').filter(([uid]) => uid === 'ann'),
    [],
  );
  assert.ok(joinMs < 2000, `${joinMs} ms`);
});

test("a join that finds no folder of the user's own says why in the meeting addon's own log", async (t) => {
  const home = tempDir(t);
  fs.chownSync(home, NOBODY, NOBODY);
  // The session's runtime folder of the tests is another user's to this one, and the system gives it no home.
  const host = startHost(t, { env: { HOME: home }, wrapper: OTHER_USER });
  const vireo = await host.load('vireo');
  assert.equal(await vireo.init('app', home, 'server', false, 0), 0);
  assert.equal(await vireo.joinMeeting(TOKEN, 'room', 'ann', '', ''), -1);
  await waitFor(() =>
    /\[kit failure\] cannot enter the channel: \/nonexistent\/\.halvoran-meetings: No such file or directory\n/.test(
      readLogs(home),
    ),
  );
  assert.doesNotMatch(readLogs(home), /\/tmp\//);
});

test("a process that holds the meeting folder's lock holds up neither JavaScript nor the join after it", async (t) => {
  const room = openRoom(t);
  const ann = await room.user('ann');
  const folder = path.join(runtimeFolder(t), 'halvoran-meetings');
  fs.mkdirSync(folder, { mode: 0o700 });
  /** Holds the lock until `release`. */
  async function holdLock() {
    const holder = spawn('flock', [folder, 'sh', '-c', 'echo held && read line']);
    const closed = once(holder, 'close');
    cleanUp(t, () => holder.stdin.end() && closed);
    await once(holder.stdout, 'data');
    return () => holder.stdin.end() && closed;
  }
  /** The JavaScript thread's part of a join, in milliseconds, and its result. */
  const join = () =>
    ann.host.run(({ vireo }, token) => {
      const start = performance.now();
      const result = vireo.joinMeeting(token, 'room', 'ann', '', '');
      return { result, ms: performance.now() - start };
    }, TOKEN);

  // A holder that never lets go, as a stopped process would: the join fails as one without a folder does.
  const release = await holdLock();
  const waited = await join();
  assert.equal(waited.result, 0);
  await ann.events.next('ERROR', (code) => code === -1);
  await release();
  assert.match(
    readLogs(ann.host.home),
    /\[kit failure\] cannot enter the channel: .*halvoran-meetings: Resource temporarily unavailable\n/,
  );
  assert.equal(ann.events.all('JOIN_CHANNEL_SUCCESS').length, 0);

  // One that lets go in time.
  const releaseSoon = await holdLock();
  const joined = await join();
  assert.equal(joined.result, 0);
  assert.equal(ann.events.all('JOIN_CHANNEL_SUCCESS').length, 0);
  await releaseSoon();
  await ann.events.next('JOIN_CHANNEL_SUCCESS');
  t.diagnostic(JSON.stringify({ javaScriptMs: [waited.ms, joined.ms] }));
  assert.ok(Math.max(waited.ms, joined.ms) < 1000, JSON.stringify({ waited, joined }));
});
