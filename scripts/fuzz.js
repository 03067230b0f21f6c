// npm run fuzz [-- seconds [name...]]: runs each libFuzzer target for a while, ten seconds by default.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { announce, build, install, root, run } = require('./steps');

const [seconds = '10', ...chosen] = process.argv.slice(2);
const folder = path.join(root, 'build/fuzz');

install('build', 'clang');
build('fuzz', 'fuzzers');

for (const name of chosen.length > 0 ? chosen : fs.readdirSync(path.join(folder, 'fuzzers'))) {
  announce(`Fuzzing ${name} for ${seconds} s`);
  const corpus = path.join(folder, 'corpus', name);
  fs.mkdirSync(corpus, { recursive: true });
  const options = [
    `-max_total_time=${seconds}`,
    `-artifact_prefix=${folder}/${name}-`,
    '-timeout=30',
    '-verbosity=0',
  ];
  run(path.join(folder, 'fuzzers', name), [...options, '-print_funcs=0', '-print_final_stats=1', corpus], {
    otherwise: `${name} found a fault; its input is in build/fuzz.`,
  });
}
