// npm start: installs what is missing, builds, and runs the example.
'use strict';

const { announce, build, install, run } = require('./steps');

install('build', 'test');
build('release', 'example');

announce('Sharing a desktop');
run(process.execPath, ['examples/share-desktop/main.js'], { otherwise: 'The example failed.' });
