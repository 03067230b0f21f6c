// npm run bench [-- name...]: runs bench/<name>.bench.js, one at a time, and prints the table.
//
// A bench exports `async (context) => rows`. A row is `{ name, value, atMost }` or `{ name, value, atLeast }`.
// `context.after(cleanUp)` works as in a test, so the tests' support serves here too.
'use strict';

const path = require('node:path');
const { inScope } = require('../tests/support/cleanup');
const { announce, build, fail, findFiles, install, root } = require('./steps');

const measure = (file) => inScope((context) => require(path.join(root, file))(context));

const isMet = ({ value, atMost = Infinity, atLeast = -Infinity }) => value <= atMost && value >= atLeast;

function printTable(rows) {
  const width = Math.max(...rows.map((row) => row.name.length));
  const print = (name, value, target, verdict) =>
    console.log(`${name.padEnd(width)}  ${value.padStart(8)}  ${target.padEnd(8)}  ${verdict}`.trimEnd());
  print('', 'measured', 'target', '');
  for (const row of rows) {
    const target = 'atMost' in row ? `<= ${row.atMost}` : 'atLeast' in row ? `>= ${row.atLeast}` : '';
    print(row.name, row.value.toFixed(3), target, target && (isMet(row) ? 'met' : 'MISSED'));
  }
}

async function main(chosen) {
  install('build', 'test', 'bench');
  build('release');

  const rows = [];
  for (const file of findFiles(/\.bench\.js$/, 'bench')) {
    const name = path.basename(file, '.bench.js');
    if (chosen.length > 0 && !chosen.includes(name)) continue;
    announce(`Measuring ${name}`);
    rows.push(...(await measure(file)));
  }
  announce('Results');
  printTable(rows);
  if (!rows.every(isMet)) fail('Some targets were missed.');
}

main(process.argv.slice(2));
