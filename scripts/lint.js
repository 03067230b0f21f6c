// npm run lint [-- folder...]: checks the rules of includes, and runs clang-tidy over the code that is shipped.
'use strict';

const { includeFaults } = require('./includes');
const { announce, configure, fail, install, jobs, run } = require('./steps');

const folders = process.argv.length > 2 ? process.argv.slice(2) : ['addons', 'libs', 'platform'];

announce('Checking includes');
const faults = includeFaults();
if (faults.length > 0) fail(`Includes break the rules of the house:\n  ${faults.join('\n  ')}`);

install('build', 'clang');
// Clang's thread-safety analysis reads the locks' annotations (platform/base/include/Mutex.h) on the way.
announce('Running clang-tidy');
configure('release');
run(
  'run-clang-tidy-19',
  [
    ...['-quiet', '-p', 'build/release', '-j', jobs, '-extra-arg=-Wthread-safety'],
    `/(${folders.join('|')})/(?!(.*/)?tests/)`,
  ],
  {
    otherwise: 'clang-tidy has findings.',
  },
);
