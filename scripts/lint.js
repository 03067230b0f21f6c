// npm run lint [-- folder...]: runs clang-tidy over the code that is shipped.
'use strict';

const { announce, configure, install, jobs, run } = require('./steps');

const folders = process.argv.length > 2 ? process.argv.slice(2) : ['addons', 'libs', 'platform'];

install('build', 'clang');
announce('Running clang-tidy');
configure('release');
run(
  'run-clang-tidy-19',
  ['-quiet', '-p', 'build/release', '-j', jobs, `/(${folders.join('|')})/(?!(.*/)?tests/)`],
  {
    otherwise: 'clang-tidy has findings.',
  },
);
