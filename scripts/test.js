// npm test [-- asan | tsan]: builds a preset and runs the C++ and the JavaScript tests against it.
'use strict';

const { announce, build, findFiles, install, jobs, run } = require('./steps');

const preset = process.argv[2] ?? 'release';

install('build', 'test');
build(preset);

announce(`C++ tests (${preset})`);
run('ctest', ['--preset', preset, '--parallel', jobs], { otherwise: 'C++ tests failed.' });

// ThreadSanitizer has to see a whole program, and Node is not built with it.
if (preset !== 'tsan') {
  announce(`JavaScript tests (${preset})`);
  const options = ['--test', '--test-reporter=spec', `--test-concurrency=${jobs}`];
  run(process.execPath, [...options, ...findFiles(/\.test\.js$/)], {
    env: { HALVORAN_PRESET: preset },
    otherwise: 'JavaScript tests failed.',
  });
}
