// The library cannot run here, so its tables are read instead.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { test } = require('node:test');
const { dist } = require('../../../tests/support/paths');

const dll = path.join(dist, 'halvoran-eventbus.dll');
const inspect = (tool, ...args) =>
  execFileSync(`i686-w64-mingw32-${tool}`, args, { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' } });

test("is a 32-bit library with two exports that imports only Windows' own", () => {
  const tables = inspect('objdump', '-p', dll);
  assert.match(tables, /file format pei-i386/);
  assert.match(tables, /^\tDLL$/m);

  const base = Number(tables.match(/^Ordinal Base\s+(\d+)/m)[1]);
  const names = tables.split('[Ordinal/Name Pointer] Table\n')[1].split('\n\n')[0];
  const exports = [...names.matchAll(/\[\s*(\d+)\].*?(\S+)$/gm)].map(([, i, name]) => [
    base + Number(i),
    name,
  ]);
  assert.deepEqual(exports, [
    [1, 'CreateHalvoranEventBus'],
    [2, 'DestroyHalvoranEventBus'],
  ]);
  assert.deepEqual(tables.match(/(?<=DLL Name: ).*/g), ['KERNEL32.dll', 'msvcrt.dll']);
});

test('has its manifest as its only resource', () => {
  const resources = inspect('windres', '-J', 'coff', '-O', 'rc', dll);
  assert.deepEqual(resources.match(/(?<=Type: ).*/g), ['24']);
  assert.match(resources, /Name: 2\b/);
  assert.match(resources, /asInvoker/);
});
