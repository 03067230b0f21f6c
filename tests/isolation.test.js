// Many modules live in one process. Each keeps its own state, and none may catch another's symbols.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { readLogs, tempDir } = require('./support/files');
const { startHost } = require('./support/host');
const { addonPath, binPath, dist } = require('./support/paths');
const { addonNames } = require('./support/typings');

function dynamicSymbols(file, kind) {
  const lines = execFileSync('nm', ['--dynamic', '--just-symbols', kind, file], { encoding: 'utf8' });
  return lines.trim().split('\n');
}

test('two addons in one process share no logger and no queue', async (t) => {
  const twin = path.join(tempDir(t), 'twin.node');
  fs.copyFileSync(binPath('crash-probe.node'), twin);
  const folders = [tempDir(t), tempDir(t)];
  const host = startHost(t);
  const first = await host.load(binPath('crash-probe.node'), ['LOG']);
  const second = await host.load(twin, ['LOG']);

  await first.createLogger('SAME', folders[0], 0);
  await second.logLine('SAME', 'not yet created here');
  await second.createLogger('SAME', folders[1], 0);
  await second.logLine('SAME', 'second');
  await first.logLine('SAME', 'first');

  assert.match(readLogs(folders[0]), /^.*: first\n$/);
  assert.match(readLogs(folders[1]), /^.*: second\n$/);
  assert.deepEqual(await first.events.next('LOG'), ['info', '[HALVORAN NATIVE]SAME:first ']);
  assert.equal((await first.getSchedulerStats()).totalRecievedCallbackNum, 1);
  assert.equal((await second.getSchedulerStats()).totalRecievedCallbackNum, 2);
});

test('an addon exports no C++ symbol, and nothing shipped would take Node’s zlib or OpenSSL', () => {
  for (const name of addonNames) {
    const mangled = dynamicSymbols(addonPath(name), '--defined-only').filter((symbol) =>
      symbol.startsWith('_Z'),
    );
    assert.deepEqual(mangled, [], name);
  }
  for (const file of fs.readdirSync(dist).filter((name) => /\.(so|node)$/.test(name))) {
    const imports = dynamicSymbols(path.join(dist, file), '--undefined-only');
    assert.deepEqual(
      imports.filter((symbol) => /^(deflate|inflate|SHA512|EVP_)/.test(symbol)),
      [],
      file,
    );
  }
});

test('the shipped folder works wherever it is copied', async (t) => {
  const copy = tempDir(t);
  fs.cpSync(dist, copy, { recursive: true });
  const host = startHost(t);
  for (const name of addonNames) await host.load(path.join(copy, `halvoran-${name}.node`));
  assert.ok(
    !fs.readFileSync(`/proc/${host.pid}/maps`, 'utf8').includes(dist),
    'nothing comes from the original',
  );
});
