// npm run format [-- --check]: lays out the C++ and the JavaScript, or fails where it would.
'use strict';

const { announce, findFiles, install, run } = require('./steps');

const check = process.argv.includes('--check');
const otherwise = 'Some files are not formatted; run `npm run format`.';

install('format');
announce(check ? 'Checking the formatting' : 'Formatting');
run('clang-format', [...(check ? ['--dry-run', '--Werror'] : ['-i']), ...findFiles(/\.(h|cpp)$/)], {
  otherwise,
});
run(
  'node_modules/.bin/prettier',
  [check ? '--check' : '--write', '--log-level=warn', ...findFiles(/\.[jt]s$/)],
  {
    otherwise,
  },
);
